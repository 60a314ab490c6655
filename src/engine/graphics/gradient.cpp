/*
 * Turns two separately timed key lists into one colour. The setters sort their keys by time, and
 * Evaluate samples each list with a walk that relies on that order.
 */
#include "engine/graphics/gradient.h"

#include <algorithm>

namespace corvane {
namespace {

/// The keyed value at `time`; `get` reads a key's value, which `mix` blends.
template <class Key, class T, class Get>
T Sample(const std::vector<Key>& keys, float time, GradientMode mode, T fallback, Get get) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    // The first key at or after `time` closes the interval and the key before it opens it. When
    // blending between two keys at 0.5, the first answers for 0.5 itself and the second starts the
    // blend after it.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            if (mode == GradientMode::Fixed) return get(keys[i]);
            const float span = keys[i].time - keys[i - 1].time;
            // With keys at 0.2 and 0.6, a time of 0.3 gives t = 0.25.
            const float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
        }
    }
    return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
    const Vector3 rgb = Sample(colorKeys_, time, mode, Vector3(1), [](const GradientColorKey& key) {
        return Vector3(key.color.r, key.color.g, key.color.b);
    });
    const float alpha =
        Sample(alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    SetColorKeys(std::move(colors));
    SetAlphaKeys(std::move(alphas));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    // Stable, so keys that share a time keep the caller's order, which decides the side of a hard
    // step each one colours.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    alphaKeys_ = std::move(keys);
}

}  // namespace corvane
