/*
 * Blends the settings of enabled volumes into one shared stack for a given position. Volumes list
 * themselves in global state as they are enabled and disabled. Update resets the stack's settings,
 * picks and sorts the volumes that apply, and lets each overridden parameter pull the stack's
 * value towards its own by the volume's weight. Since each blend starts from the result of the one
 * before, the order of the volumes decides the outcome.
 */
#include "engine/graphics/volume.h"

#include <algorithm>

#include "base/global.h"
#include "engine/scene/scene_object.h"

namespace corvane {
namespace {

struct VolumeState {
    // Plain pointers that own nothing, in the order of enabling, which settles ties in priority.
    std::vector<Volume*> enabled;
    Ref<VolumeStack> stack = New<VolumeStack>();
};

// Null when the other parameter is of another kind, which makes the Blend calls below do nothing.
template <class P>
const P* Same(const VolumeParameter& other) {
    return dynamic_cast<const P*>(&other);
}

}  // namespace

void FloatParameter::Blend(const VolumeParameter& to, float weight) {
    // From 2 towards 6 at weight 0.25 gives 3.
    if (const auto* other = Same<FloatParameter>(to)) SetValue(value_ + (other->value_ - value_) * weight);
}

void IntParameter::Blend(const VolumeParameter& to, float weight) {
    if (const auto* other = Same<IntParameter>(to)) {
        // Rounds to the nearest, halves away from zero: 1 towards 4 at weight 0.5 is 2.5 and gives
        // 3.
        SetValue(int(std::lround(value_ + (other->value_ - value_) * double(weight))));
    }
}

void BoolParameter::Blend(const VolumeParameter& to, float weight) {
    // A flag has no middle value, so any weight above zero switches it fully.
    if (const auto* other = Same<BoolParameter>(to); other && weight > 0) value = other->value;
}

void ColorParameter::Blend(const VolumeParameter& to, float weight) {
    if (const auto* other = Same<ColorParameter>(to)) {
        value = Color::FromVector(glm::mix(value.ToVector(), other->value.ToVector(), weight));
    }
}

void Vector4Parameter::Blend(const VolumeParameter& to, float weight) {
    if (const auto* other = Same<Vector4Parameter>(to)) value = glm::mix(value, other->value, weight);
}

void TextureParameter::Blend(const VolumeParameter& to, float weight) {
    // Textures are not mixed either; the last volume with any weight wins.
    if (const auto* other = Same<TextureParameter>(to); other && weight > 0) value = other->value;
}

// Compares the exact type, so a setting of a derived type is not found under its base. Of
// duplicates the first is returned.
VolumeSetting* VolumeProfile::Find(const TypeInfo& type) const {
    for (const auto& setting : components) {
        if (setting && &setting->type() == &type) return setting;
    }
    return nullptr;
}

Volume::Volume() = default;

Volume::~Volume() {
    // Keeps a destroyed volume from staying in the list as a dangling pointer. Erasing does
    // nothing if OnDisable already removed it, and without state there is no list to clean.
    if (VolumeState* state = ExistingGlobal<VolumeState>()) std::erase(state->enabled, this);
}

const std::vector<Volume*>& Volume::all() {
    return Global<VolumeState>().enabled;
}

void Volume::OnEnable() {
    Global<VolumeState>().enabled.push_back(this);
}

void Volume::OnDisable() {
    std::erase(Global<VolumeState>().enabled, this);
}

// Creates the setting on first request and keeps it for later ones. One created between updates
// holds its initial values until the next Update.
VolumeSetting* VolumeStack::GetComponent(const TypeInfo& type) {
    for (const auto& [kind, setting] : settings_) {
        if (kind == &type) return setting;
    }
    // Must come before the static_cast, which is only valid for types derived from VolumeSetting.
    if (!type.IsA(TypeOf<VolumeSetting>())) return nullptr;
    Ref<VolumeSetting> setting(static_cast<VolumeSetting*>(type.Create().get()));
    settings_.emplace_back(&type, setting);
    return setting;
}

void VolumeStack::Update(Vector3 position, int layerMask) {
    // Without the reset, each update would blend on top of the last result and values would drift.
    for (const auto& [kind, setting] : settings_) {
        for (VolumeParameter* parameter : setting->parameters()) parameter->Reset();
    }
    std::vector<Volume*> volumes;
    for (Volume* volume : Volume::all()) {
        if (!volume->isActiveAndEnabled() || !Alive(volume->sharedProfile.get())) continue;
        if (!volume->sceneObject().IsOnLayers(layerMask)) continue;
        volumes.push_back(volume);
    }
    // Lower priorities first, so that higher ones blend over them.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](Volume* a, Volume* b) { return a->priority < b->priority; });
    for (Volume* volume : volumes) {
        float weight = Clamp01(volume->weight);
        if (!volume->isGlobal) {
            const float distance = glm::length(position - volume->transform().position());
            // Weight fades linearly with the distance from the volume's own position: weight 0.5
            // at distance 4 of 10 gives 0.5 * 0.6 = 0.3. With a blend distance of 0 it applies
            // only exactly at that position, and the division is skipped.
            if (distance > volume->blendDistance) continue;
            if (volume->blendDistance > 0) weight *= 1 - distance / volume->blendDistance;
        }
        if (weight <= 0) continue;
        for (const auto& source : volume->sharedProfile->components) {
            if (!source || !source->active) continue;
            VolumeSetting* target = GetComponent(source->type());
            if (!target) continue;
            const auto& from = source->parameters();
            const auto& to = target->parameters();
            // Parameters are paired by index, which works because source and target are of the
            // same type.
            for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
                // Parameters without an override leave the value of lower priorities standing.
                // Floats of 10 at weight 1, then 20 at weight 0.5, end at 15.
                if (from[i]->overrideState) to[i]->Blend(*from[i], weight);
            }
        }
    }
}

VolumeStack& VolumeManager::stack() {
    return *Global<VolumeState>().stack;
}

}  // namespace corvane
