#pragma once

#include <functional>
#include <optional>

#include "engine/animation/animation_curve.h"
#include "engine/scene/engine_object.h"

namespace corvane {

class SceneObject;
class TypeInfo;

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

/// A call that a clip makes to the components of the animated object when it reaches `time`.
class AnimationEvent : public Object {
public:
    Ref<AnimationEvent> Copy() const { return New<AnimationEvent>(*this); }

    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    Ref<EngineObject> objectReferenceParameter;
    SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
};

/// One animated value: `property` of the component whose type `component` names, on the object at `path`
/// below the animated one (empty for itself). A property that is a vector or colour may name one of its
/// parts, as in "localPosition.x".
class ClipCurve : public Object {
public:
    std::string path;
    std::string component;
    std::string property;
    Ref<AnimationCurve> curve;
};

/// Curves and events over time. A clip is an asset that every animator that plays it shares.
class AnimationClip : public EngineObject {
public:
    /// Given, or else the last key of its curves.
    float length() const;
    void SetLength(float length) { length_ = length; }
    /// The length that was given, nil while it follows the curves.
    std::optional<float> lengthOverride() const {
        return length_ > 0 ? std::optional<float>(length_) : std::nullopt;
    }
    void SetLengthOverride(std::optional<float> length) { length_ = length.value_or(0); }
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    /// Copies; changing them does not change the clip.
    std::vector<Ref<AnimationEvent>> events() const;
    /// Takes copies, in time order.
    void SetEvents(const std::vector<Ref<AnimationEvent>>& events);
    void AddEvent(const AnimationEvent& event);
    /// The clip's own events, for reading.
    const std::vector<Ref<AnimationEvent>>& eventList() const { return events_; }
    /// Keeps the events that `keep` accepts, in order. Says whether any went.
    bool KeepEvents(const std::function<bool(const AnimationEvent&)>& keep);

    void SetCurve(const std::string& relativePath, const TypeInfo& type, const std::string& property,
                  Ref<AnimationCurve> curve);
    void ClearCurves() { curves.clear(); }

    float frameRate = 30;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<Ref<ClipCurve>> curves;

private:
    float length_ = 0;
    std::vector<Ref<AnimationEvent>> events_;
};

/// Calls the receivers of `event` on the components of `object`: the declared methods of its function's
/// name, with the event itself, its text, number, integer or object, whichever the method takes, or with
/// nothing. An event that requires a receiver and finds none is logged.
void DeliverAnimationEvent(SceneObject& object, const AnimationClip& clip, const AnimationEvent& event);

}  // namespace corvane
