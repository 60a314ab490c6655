#pragma once

#include "base/log.h"
#include "engine/scene/transform.h"
#include "script/type_info.h"

namespace corvane {

/// Where a hierarchy lives.
enum class Residence {
    Scene,
    Persistent,  ///< In the scene, and kept across scene loads.
    Stored,      ///< A prefab: outside the scene, and never active.
};

/// A node of the scene: a transform and its components. It lives until it is destroyed.
class SceneObject : public EngineObject {
public:
    /// A new, active root.
    static Ref<SceneObject> Create(std::string name, Residence residence = Residence::Scene);
    /// An active object by name or by a path of names; a leading "/" starts at a root.
    static SceneObject* Find(std::string_view path);
    static SceneObject* FindWithTag(std::string_view tag);

    /// Throws once the frame of the object's destruction has ended.
    Transform& transform() const {
        if (!transform_) Required(this, "the scene object");
        return *transform_;
    }

    int layer() const { return layer_; }
    /// From 0 to 31.
    void SetLayer(int layer);
    bool IsOnLayers(int mask) const { return mask >> layer_ & 1; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Residence residence() const;
    /// Makes it a root of that residence.
    void MoveTo(Residence residence);

    /// The new component wakes at once if the object is active.
    SceneComponent& AddComponent(const TypeInfo& type);
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }

    /// The transform first, then in the order added. Copy it for a walk that runs callbacks.
    const std::vector<Ref<SceneComponent>>& components() const { return components_; }
    SceneComponent* GetComponent(const TypeInfo& type) const;
    /// Of this object and its descendants, depth first.
    std::vector<SceneComponent*> GetComponentsInChildren(const TypeInfo& type, bool includeInactive) const;

    // `T` may also be an interface that components implement.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        T* match = GetComponent<T>();
        const Transform* parent = transform().parent();
        return match || !parent ? match : parent->sceneObject().GetComponentInParent<T>();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> matches;
        for (const SceneObject* object : Subtree(includeInactive)) {
            for (const auto& component : object->components_) {
                if (T* match = dynamic_cast<T*>(component.get())) matches.push_back(match);
            }
        }
        return matches;
    }
    template <class T>
    T& GetOrAddComponent() {
        T* existing = GetComponent<T>();
        return existing ? *existing : AddComponent<T>();
    }

    /// This object and its descendants, depth first. Inactive descendants are left out on request.
    std::vector<SceneObject*> Subtree(bool includeInactive = true) const;

    /// Calls the declared method of that name on each component that has one, with `argument` if it takes
    /// it. Failures are logged. An inactive object gets no messages. Says whether anything received it.
    bool SendMessage(const std::string& method, const Value& argument = {});

    /// Raises an engine event on the components that are awake, if the object is active.
    template <class... Args>
    void Raise(void (SceneComponent::*event)(Args...), Args... arguments) {
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            SceneComponent& component = *components_[i];
            if (component.awake_) LogFailure([&] { (component.*event)(arguments...); });
        }
    }

    void DestroyImmediate() override;

    std::string tag = "Untagged";
    /// Made by a component for its own use when it wakes, such as a light camera. A copy of a hierarchy
    /// leaves such an object out, with what lies under it, and references to them in the copy are null: the
    /// copy's component makes its own, as a fresh one does.
    bool transient = false;

private:
    friend class SceneComponent;
    friend class SceneManager;
    friend class Transform;

    SceneObject() = default;

    /// Brings the subtree's activity up to date, then raises the lifecycle events that follow from it.
    void UpdateActivity();
    void PropagateActivity(bool parentActive, std::vector<SceneComponent*>& affected);
    void ReleaseResources() override { transform_ = nullptr; }

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dying_ = false;
    int layer_ = 0;
    Residence residence_ = Residence::Stored;  // Of a root.
    Ref<Transform> transform_;
    std::vector<Ref<SceneComponent>> components_;
};

}  // namespace corvane
