#pragma once

#include <vector>

#include "engine/graphics/texture.h"
#include "engine/scene/scene_component.h"
#include "script/type_info.h"

namespace corvane {

/// One setting of a volume. The stack's copy is reset to its default each frame, then blended with the
/// overridden values of the volumes that apply, by their weight.
class VolumeParameter : public Object {
public:
    bool overrideState = false;

    virtual void Reset() = 0;
    /// Moves towards `to` by `weight` from 0 to 1.
    virtual void Blend(const VolumeParameter& to, float weight) = 0;
};

/// A float, clamped to [min, max] whenever it is set.
class FloatParameter : public VolumeParameter {
public:
    FloatParameter() = default;
    explicit FloatParameter(float value, float min = -kInfinity, float max = kInfinity)
        : min(min), max(max), defaultValue_(Clamp(value)), value_(defaultValue_) {}

    float value() const { return value_; }
    void SetValue(float value) { value_ = Clamp(value); }
    float min = -kInfinity, max = kInfinity;

    void Reset() override { value_ = defaultValue_; }
    void Blend(const VolumeParameter& to, float weight) override;

private:
    float Clamp(float value) const { return value < min ? min : value > max ? max : value; }
    float defaultValue_ = 0;
    float value_ = 0;
};

class IntParameter : public VolumeParameter {
public:
    IntParameter() = default;
    explicit IntParameter(int value, int min = INT32_MIN, int max = INT32_MAX)
        : min(min), max(max), defaultValue_(value), value_(value) {}

    int value() const { return value_; }
    void SetValue(int value) { value_ = value < min ? min : value > max ? max : value; }
    int min = INT32_MIN, max = INT32_MAX;

    void Reset() override { value_ = defaultValue_; }
    void Blend(const VolumeParameter& to, float weight) override;

private:
    int defaultValue_ = 0;
    int value_ = 0;
};

/// Takes the other value once its weight is above 0.
class BoolParameter : public VolumeParameter {
public:
    BoolParameter() = default;
    explicit BoolParameter(bool value) : defaultValue_(value), value(value) {}

    void Reset() override { value = defaultValue_; }
    void Blend(const VolumeParameter& to, float weight) override;

private:
    bool defaultValue_ = false;

public:
    bool value = false;
};

/// A colour, which may be brighter than 1.
class ColorParameter : public VolumeParameter {
public:
    ColorParameter() = default;
    explicit ColorParameter(Color value) : defaultValue_(value), value(value) {}

    void Reset() override { value = defaultValue_; }
    void Blend(const VolumeParameter& to, float weight) override;

private:
    Color defaultValue_;

public:
    Color value;
};

class Vector4Parameter : public VolumeParameter {
public:
    Vector4Parameter() = default;
    explicit Vector4Parameter(Vector4 value) : defaultValue_(value), value(value) {}

    void Reset() override { value = defaultValue_; }
    void Blend(const VolumeParameter& to, float weight) override;

private:
    Vector4 defaultValue_{};

public:
    Vector4 value{};
};

/// Takes the other texture once its weight is above 0.
class TextureParameter : public VolumeParameter {
public:
    void Reset() override { value = nullptr; }
    void Blend(const VolumeParameter& to, float weight) override;

    Ref<Texture> value;
};

/// A group of settings that volumes blend: the base of the pipeline's effect settings. Subclasses make
/// their parameters with `Parameter`, in order, and may hold plain members, which blending leaves alone.
class VolumeSetting : public Object {
public:
    bool active = true;

    /// Whether its effect should run, from the blended values.
    virtual bool IsActive() const { return active; }
    virtual bool IsTileCompatible() const { return false; }

    const std::vector<VolumeParameter*>& parameters() const { return parameters_; }

protected:
    template <class P, class... Args>
    Ref<P> Parameter(Args&&... arguments) {
        auto parameter = New<P>(std::forward<Args>(arguments)...);
        parameters_.push_back(parameter.get());
        return parameter;
    }

private:
    std::vector<VolumeParameter*> parameters_;
};

/// The settings that a volume gives.
class VolumeProfile : public EngineObject {
public:
    std::vector<Ref<VolumeSetting>> components;

    /// The first setting of that type, or null.
    VolumeSetting* Find(const TypeInfo& type) const;
};

/// Blends its profile into the stack of every camera it applies to. A global volume applies everywhere;
/// a local one while the camera is within `blendDistance` of its position.
class Volume : public SceneComponent {
public:
    Volume();
    ~Volume() override;

    bool isGlobal = true;
    float priority = 0;
    float weight = 1;
    float blendDistance = 0;
    Ref<VolumeProfile> sharedProfile;

    static const std::vector<Volume*>& all();

    void OnEnable() override;
    void OnDisable() override;
};

/// One instance of each setting type, holding the values blended for the camera being rendered.
class VolumeStack : public Object {
public:
    /// Made on first request with its defaults; null for a type that is no `VolumeSetting`.
    VolumeSetting* GetComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() {
        return static_cast<T*>(GetComponent(TypeOf<T>()));
    }

    /// Resets the parameters and blends the volumes that apply at `position`.
    void Update(Vector3 position, int layerMask = -1);

private:
    std::vector<std::pair<const TypeInfo*, Ref<VolumeSetting>>> settings_;
};

class VolumeManager {
public:
    /// The stack that the pipeline updates for each camera before its features run.
    static VolumeStack& stack();
};

}  // namespace corvane
