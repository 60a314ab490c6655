#pragma once

#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/scene/scene_component.h"

namespace corvane {

class RectTransform;

/// An object's place in the hierarchy and in space. World values are cached until something above changes.
/// A position or scale that is not finite is refused with an error.
class Transform : public SceneComponent {
public:
    /// Deeper hierarchies are refused, so code may walk one recursively.
    static constexpr int kMaxDepth = 200;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    /// As they were set, brought into 0 up to 360, if the rotation was last set this way.
    Vector3 localEulerAngles() const;
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 degrees);

    const Matrix4x4& localToWorldMatrix() const { return World().matrix; }
    Matrix4x4 worldToLocalMatrix() const { return Inverse(localToWorldMatrix()); }
    Vector3 position() const { return World().matrix[3]; }
    Quaternion rotation() const { return World().rotation; }
    Vector3 eulerAngles() const { return ToEuler(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(FromEuler(degrees)); }

    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }
    Vector3 forward() const { return rotation() * kForward; }
    void SetUp(Vector3 direction) { SetRotation(FromToRotation(kUp, direction)); }
    void SetForward(Vector3 direction) { SetRotation(LookRotation(direction)); }
    void LookAt(Vector3 point, Vector3 up = kUp) { SetRotation(LookRotation(point - position(), up)); }

    Vector3 TransformPoint(Vector3 local) const { return MultiplyPoint(localToWorldMatrix(), local); }
    /// An axis of scale 0 gives 0.
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// Differs from its last reading whenever the world matrix may have changed.
    unsigned worldVersion() const { return World().version; }

    Transform* parent() const { return parent_; }
    Transform& root() { return parent_ ? parent_->root() : *this; }
    /// Copy it for a walk that runs callbacks.
    const std::vector<Ref<Transform>>& children() const { return children_; }
    int childCount() const { return children_.size(); }
    Transform& GetChild(int index) const;
    /// True for itself too.
    bool IsChildOf(const Transform& ancestor) const;
    /// A direct child by name, or a descendant by names joined with "/"; inactive ones count.
    Transform* Find(std::string_view path) const;

    /// Null makes it a root of the scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Null for a plain transform.
    RectTransform* AsRect() const;

    /// A transform goes only with its object: this throws.
    void DestroyImmediate() override;

private:
    friend class RectTransform;
    friend class SceneObject;

    struct WorldCache {
        unsigned version = 0;
        Matrix4x4 matrix{};
        Quaternion rotation{};
    };

    const WorldCache& World() const {
        if (stale_) UpdateWorld();
        return world_;
    }
    void UpdateWorld() const;
    /// A stale transform has only stale descendants, so the walk can stop at one.
    void MarkStale();
    int Height() const;
    /// Takes it from its parent, or from the scene's roots.
    void Detach();
    void TakePlaceOf(Transform& old);

    mutable bool stale_ = true;
    bool isRect_ = false;
    bool eulerKnown_ = false;
    Transform* parent_ = nullptr;
    std::vector<Ref<Transform>> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = kNoRotation;
    Vector3 localScale_{1};
    mutable WorldCache world_;
    Vector3 localEuler_{};
};

}  // namespace corvane
