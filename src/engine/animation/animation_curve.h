#pragma once

#include <vector>

#include "base/math.h"
#include "script/object.h"

namespace corvane {

/// How a clip or a curve goes on past its end.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A value over time: a cubic Hermite segment between each two keys, with the keys' own tangents.
class AnimationCurve : public Object {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Outside the keys the curve follows its wrap modes; without keys it is 0.
    float Evaluate(float time) const;
    /// Keeps the keys in time order; gives the new key's index, or -1 when one already has that time. A time
    /// must be finite, here and in `SetKeys`.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    void RemoveKey(int index);
    int length() const { return keys_.size(); }
    /// The time of the last key, 0 without keys.
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Sorts them by time.
    void SetKeys(std::vector<Keyframe> keys);

    static Ref<AnimationCurve> Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static Ref<AnimationCurve> Constant(float timeStart, float timeEnd, float value);
    static Ref<AnimationCurve> EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

private:
    std::vector<Keyframe> keys_;
};

/// `time` brought into [0, length] as the wrap mode says.
float WrapTime(float time, float length, WrapMode mode);

}  // namespace corvane
