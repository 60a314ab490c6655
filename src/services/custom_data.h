#pragma once

#include "base/ordered_map.h"
#include "base/text.h"
#include "engine/animation/animation_curve.h"
#include "engine/scene/scene_object.h"

namespace corvane {

/// One named value of an object: a number, a text, an engine object and any host value, each set or not.
/// Slots are shared by reference. A slot may hold itself, or a slot that holds it; what is left of such loops
/// ends with the game.
class CustomData : public Object {
public:
    CustomData();
    explicit CustomData(double number) : CustomData() { numberValue = number; }
    explicit CustomData(std::string text) : CustomData() { stringValue = std::move(text); }
    explicit CustomData(EngineObject* object) : CustomData() { engineObjectValue = object; }
    explicit CustomData(Value value) : CustomData() { systemObjectValue = std::move(value); }
    ~CustomData() override;
    /// A copy of all four; null gives an empty slot.
    static Ref<CustomData> Copy(const CustomData* source);

    double numberValue = 0;
    OptionalString stringValue;
    Ref<EngineObject> engineObjectValue;
    Value systemObjectValue;
};

using CustomDataDictionary = OrderedMap<Ref<CustomData>>;

/// Named values on an object, which scene data may author. It has no frame work, and disables itself.
/// A key that holds no slot, or a null one, reads as missing.
class CustomDataSet : public SceneComponent {
public:
    void Awake() override { SetEnabled(false); }

    CustomData* GetCustomData(const OptionalString& key) const;
    /// The key's slot, made empty when there is none.
    CustomData* TryAddCustomData(const OptionalString& key);
    void SetCustomData(const OptionalString& key, Ref<CustomData> customData);
    bool ContainsKey(const OptionalString& key) const;

    double GetNumberValue(const OptionalString& key, double defaultValue = 0) const;
    OptionalString GetStringValue(const OptionalString& key, const OptionalString& defaultValue = {}) const;
    EngineObject* GetEngineObjectValue(const OptionalString& key, EngineObject* defaultValue = nullptr) const;
    Value GetSystemObjectValue(const OptionalString& key, const Value& defaultValue = {}) const;

    // Each sets its own field of the key's slot, which is made when missing.
    void SetNumberValue(const OptionalString& key, double value);
    void SetStringValue(const OptionalString& key, const OptionalString& value);
    void SetEngineObjectValue(const OptionalString& key, EngineObject* value);
    void SetSystemObjectValue(const OptionalString& key, const Value& value);

    /// The slot that was there, or null.
    Ref<CustomData> RemoveKey(const OptionalString& key);
    void RemoveAll() { data.Clear(); }
    std::vector<std::string> Keys() const { return data.Keys(); }
    int Count() const { return data.size(); }

    CustomDataDictionary data;
};

/// Curves authored for scripts.
class AnimationCurveTutor : public SceneComponent {
public:
    /// An index outside the list is an error.
    AnimationCurve* GetCurve(int index) const;

    std::vector<Ref<AnimationCurve>> mAnimCurves;
};

/// A stored asset of one curve.
class CurveAsset : public EngineObject {
public:
    Ref<AnimationCurve> curve;
};

}  // namespace corvane
