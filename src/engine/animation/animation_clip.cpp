#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "script/type_info.h"

namespace corvane {

float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float last = 0;
    for (const auto& curve : curves) {
        if (curve && curve->curve) last = std::max(last, curve->curve->duration());
    }
    return last;
}

std::vector<Ref<AnimationEvent>> AnimationClip::events() const {
    std::vector<Ref<AnimationEvent>> copies;
    for (const auto& event : events_) copies.push_back(event->Copy());
    return copies;
}

void AnimationClip::SetEvents(const std::vector<Ref<AnimationEvent>>& events) {
    events_.clear();
    for (const auto& event : events) {
        if (event) AddEvent(*event);
    }
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
    const auto place =
        std::upper_bound(events_.begin(), events_.end(), event.time,
                         [](float time, const Ref<AnimationEvent>& e) { return time < e->time; });
    events_.insert(place, event.Copy());
}

bool AnimationClip::KeepEvents(const std::function<bool(const AnimationEvent&)>& keep) {
    std::vector<Ref<AnimationEvent>> kept;
    for (const auto& event : events_) {
        if (keep(*event)) kept.push_back(event);
    }
    if (kept.size() == events_.size()) return false;
    events_ = std::move(kept);
    return true;
}

void AnimationClip::SetCurve(const std::string& relativePath, const TypeInfo& type,
                             const std::string& property, Ref<AnimationCurve> curve) {
    std::erase_if(curves, [&](const Ref<ClipCurve>& c) {
        return c && c->path == relativePath && c->component == type.name && c->property == property;
    });
    if (!curve) return;
    const Ref<ClipCurve> added = New<ClipCurve>();
    added->path = relativePath;
    added->component = type.name;
    added->property = property;
    added->curve = std::move(curve);
    curves.push_back(added);
}

void DeliverAnimationEvent(SceneObject& object, const AnimationClip& clip, const AnimationEvent& event) {
    const Ref<AnimationEvent> delivered = event.Copy();
    const Value choices[] = {
        Value::OfObject(delivered),
        Value::OfString(event.stringParameter),
        Value::OfNumber(event.floatParameter),
        Value::OfInteger(event.intParameter),
        Value::OfObject(event.objectReferenceParameter),
    };
    bool received = false;
    for (const auto& component : std::vector(object.components())) {
        const Method* receiver = component->type().FindMethod(event.functionName);
        if (!receiver || component->destroyed() || !object.activeInHierarchy()) continue;
        received = true;
        Value arguments[2] = {Value::OfObject(component)};
        size_t count = 1;
        for (const Value& choice : choices) {
            arguments[1] = choice;
            if (!choice.IsNil() && receiver->Accepts(std::span(arguments, 2))) {
                count = 2;
                break;
            }
        }
        LogFailure([&] { receiver->Call(std::span<const Value>(arguments, count)); });
    }
    if (!received && event.messageOptions == SendMessageOptions::RequireReceiver) {
        Log::Error("AnimationEvent '" + event.functionName + "' on animation '" + clip.name() +
                   "' has no receiver! Are you missing a component?");
    }
}

}  // namespace corvane
