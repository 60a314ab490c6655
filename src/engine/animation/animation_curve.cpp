/*
 * Holds keys sorted by time and reads the value between two of them with a binary search and a
 * cubic Hermite blend. Evaluate first folds an outside time back into the key range through
 * WrapTime, then looks for the keys around it. That search depends on the order SetKeys and AddKey
 * keep in keys_, so new code that changes the keys has to preserve it. Linear, Constant and
 * EaseInOut build two-key curves that differ in their tangents.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>

#include "base/error.h"

namespace corvane {

float WrapTime(float time, float length, WrapMode mode) {
    if (!(length > 0) || !std::isfinite(time)) return 0;
    switch (mode) {
        // floor rounds down, so negative times wrap upwards too: with length 2, -0.5 gives 1.5.
        case WrapMode::Loop: return time - std::floor(time / length) * length;
        case WrapMode::PingPong: {
            // With length 2, time 5 gives cycle 1 and returns 1, while time 3 gives cycle 3 and
            // runs back to 1.
            const float cycle = time - std::floor(time / (2 * length)) * 2 * length;
            return cycle <= length ? cycle : 2 * length - cycle;
        }
        default: return std::clamp(time, 0.0f, length);
    }
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto place = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                        [](const Keyframe& k, float time) { return k.time < time; });
    if (place != keys_.end() && place->time == key.time) return -1;
    // The insert may move the keys, so the index is taken from what it returns alone.
    const auto inserted = keys_.insert(place, key);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= std::ssize(keys_))
        throw Error("AnimationCurve.RemoveKey: no key at that index");
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_[0].value;
    const float start = keys_.front().time, span = keys_.back().time - start;
    if (time < start) time = start + WrapTime(time - start, span, preWrapMode);
    if (time > keys_.back().time) time = start + WrapTime(time - start, span, postWrapMode);
    // NaN fails both comparisons above and ends here; an infinite time has already become the
    // start, since WrapTime returns 0 for it.
    if (!std::isfinite(time)) time = start;

    // Finds the first key strictly later, so a.time <= time < b.time below; of several keys at one
    // time the last counts.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (!(dt > 0)) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // A step.
    // Tangents are slopes per unit of time, so dt scales them to the segment's 0 to 1 range.
    const float t = (time - a.time) / dt, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * a.outTangent * dt +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * b.inTangent * dt;
}

Ref<AnimationCurve> AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return New<AnimationCurve>(
        std::vector<Keyframe>{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

Ref<AnimationCurve> AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return New<AnimationCurve>(std::vector<Keyframe>{{timeStart, value}, {timeEnd, value}});
}

Ref<AnimationCurve> AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                              float valueEnd) {
    return New<AnimationCurve>(std::vector<Keyframe>{{timeStart, valueStart}, {timeEnd, valueEnd}});
}

}  // namespace corvane
