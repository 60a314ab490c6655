/*
 * Keeps named values in slots shared by reference, and hands out authored curves by index. The
 * typed getters look a slot up with GetCustomData and fall back to the given default; the typed
 * setters go through TryAddCustomData, which makes a missing slot first. A global set notes slots
 * as they are constructed, so that its destructor can break reference loops among them.
 */
#include "services/custom_data.h"

#include <fmt/core.h>

#include <unordered_set>
#include <vector>

#include "base/global.h"

namespace corvane {

namespace {

/// Every slot there is, so that the loops among them end with the game.
struct Slots {
    std::unordered_set<CustomData*> all;

    ~Slots() {
        // The set is no longer reachable here, so the slots that the values free leave it alone.
        std::vector<Value> values;
        // Values are moved out and freed only after the loop: freeing one at once could destroy a
        // slot that the set still points to.
        for (CustomData* slot : all) values.push_back(std::exchange(slot->systemObjectValue, {}));
    }
};

}  // namespace

CustomData::CustomData() {
    Global<Slots>().all.insert(this);
}

CustomData::~CustomData() {
    // The lookup gives null once the set is being torn down, which is when ~Slots frees the last
    // values.
    if (Slots* slots = ExistingGlobal<Slots>()) slots->all.erase(this);
}

Ref<CustomData> CustomData::Copy(const CustomData* source) {
    return source ? New<CustomData>(*source) : New<CustomData>();
}

CustomData* CustomDataSet::GetCustomData(const OptionalString& key) const {
    const Ref<CustomData>* slot = key ? data.Find(*key) : nullptr;
    return slot ? slot->get() : nullptr;
}

CustomData* CustomDataSet::TryAddCustomData(const OptionalString& key) {
    if (!key) return nullptr;
    Ref<CustomData>& slot = data[*key];
    // Covers both a key just inserted by the lookup and one that was set to a null slot.
    if (!slot) slot = New<CustomData>();
    return slot;
}

void CustomDataSet::SetCustomData(const OptionalString& key, Ref<CustomData> customData) {
    if (key) data[*key] = std::move(customData);
}

bool CustomDataSet::ContainsKey(const OptionalString& key) const {
    return key && data.Contains(*key);
}

double CustomDataSet::GetNumberValue(const OptionalString& key, double defaultValue) const {
    const CustomData* slot = GetCustomData(key);
    // The default stands in for a missing slot, not for an unset field: after SetStringValue on a
    // new key, GetNumberValue(key, 5) gives 0.
    return slot ? slot->numberValue : defaultValue;
}

OptionalString CustomDataSet::GetStringValue(const OptionalString& key,
                                             const OptionalString& defaultValue) const {
    const CustomData* slot = GetCustomData(key);
    return slot ? slot->stringValue : defaultValue;
}

EngineObject* CustomDataSet::GetEngineObjectValue(const OptionalString& key,
                                                  EngineObject* defaultValue) const {
    const CustomData* slot = GetCustomData(key);
    return slot ? slot->engineObjectValue.get() : defaultValue;
}

Value CustomDataSet::GetSystemObjectValue(const OptionalString& key, const Value& defaultValue) const {
    const CustomData* slot = GetCustomData(key);
    return slot ? slot->systemObjectValue : defaultValue;
}

void CustomDataSet::SetNumberValue(const OptionalString& key, double value) {
    if (CustomData* slot = TryAddCustomData(key)) slot->numberValue = value;
}

void CustomDataSet::SetStringValue(const OptionalString& key, const OptionalString& value) {
    if (CustomData* slot = TryAddCustomData(key)) slot->stringValue = value;
}

void CustomDataSet::SetEngineObjectValue(const OptionalString& key, EngineObject* value) {
    if (CustomData* slot = TryAddCustomData(key)) slot->engineObjectValue = value;
}

void CustomDataSet::SetSystemObjectValue(const OptionalString& key, const Value& value) {
    if (CustomData* slot = TryAddCustomData(key)) slot->systemObjectValue = value;
}

Ref<CustomData> CustomDataSet::RemoveKey(const OptionalString& key) {
    // Takes a reference before the erase, which may drop the last other one. A slot found also
    // proves that the key is set, so it can be dereferenced below.
    Ref<CustomData> slot = GetCustomData(key);
    if (slot) data.Erase(*key);
    return slot;
}

AnimationCurve* AnimationCurveTutor::GetCurve(int index) const {
    if (index < 0 || index >= std::ssize(mAnimCurves))
        throw Error(fmt::format("GetCurve: no curve at index {} of {}", index, mAnimCurves.size()));
    return mAnimCurves[index];
}

}  // namespace corvane
