#include "host/animation_event_listener.h"

#include <fmt/core.h>

#include <algorithm>

#include "host/lua_state_machine_behavior.h"
#include "script/type_info.h"

namespace corvane {
namespace {

constexpr const char* kSeparator = "_#@@#";

AnimationEventListener* ListenerOf(Animator* animator) {
    AnimationEventListener* listener =
        Alive(animator) ? animator->sceneObject().GetComponent<AnimationEventListener>() : nullptr;
    return Alive(listener) ? listener : nullptr;
}

/// The object's listener, made for this animator when there is none.
AnimationEventListener& AddedListenerOf(Animator& animator) {
    if (AnimationEventListener* existing = ListenerOf(&animator)) {
        if (!Alive(existing->animator)) existing->SetAnimator(&animator);
        return *existing;
    }
    AnimationEventListener& listener = animator.sceneObject().AddComponent<AnimationEventListener>();
    listener.SetAnimator(&animator);
    return listener;
}

}  // namespace

void AnimationEventListener::AnimationEventData::RemoveListener(const AnimEventDelegate& callback) {
    for (size_t i = animEventAction.size(); i-- > 0;) {
        if (animEventAction[i] == callback) {
            animEventAction.erase(animEventAction.begin() + i);
            return;
        }
    }
}

void AnimationEventListener::AnimationEventData::Invoke(AnimationEvent* event) const {
    for (const AnimEventDelegate& callback : std::vector(animEventAction)) callback(event);
}

std::string AnimationEventListener::KeyOf(const std::string& clipName, int frameIndex) {
    return fmt::format("{}{}_{}", clipName, kSeparator, frameIndex);
}

void AnimationEventListener::Awake() {
    if (!animator) animator = sceneObject().GetComponent<Animator>();
}

void AnimationEventListener::AddEventListener(const OptionalString& animName, int frameIndex,
                                              AnimEventDelegate callback) {
    if (!animName || callback.empty()) return;
    if (AnimationClip* clip = AnimatorExtend::GetAnimationClip(animator, animName))
        AddEventListener(clip, frameIndex, std::move(callback));
}

void AnimationEventListener::AddEventListener(AnimationClip* clip, int frameIndex,
                                              AnimEventDelegate callback) {
    if (callback.empty() || !Alive(clip)) return;
    const std::string key = KeyOf(clip->name(), frameIndex);
    Ref<AnimationEventData>& data = animationEventDataMap[key];
    if (!data) {
        AnimationEvent event;
        event.time = frameIndex >= 0 ? static_cast<float>(frameIndex) / clip->frameRate : clip->length();
        event.functionName = "OnAnimEvent";
        event.stringParameter = key;
        event.objectReferenceParameter = &sceneObject();
        event.messageOptions = SendMessageOptions::DontRequireReceiver;
        const bool placed = std::ranges::any_of(clip->eventList(), [&](const Ref<AnimationEvent>& e) {
            return e->objectReferenceParameter == &sceneObject() && e->stringParameter == key;
        });
        if (!placed) clip->AddEvent(event);
        data = New<AnimationEventData>();
    }
    data->AddListener(std::move(callback));
}

void AnimationEventListener::RemoveClipEvents(const OptionalString& clipName,
                                              const std::function<bool(const AnimationEvent&)>& drop) {
    if (!Alive(animator) || !animator->runtimeAnimatorController()) return;
    const Ref<SceneObject> self = &sceneObject();
    for (AnimationClip* clip : animator->runtimeAnimatorController()->animationClips()) {
        if (clipName && clip->name() != *clipName) continue;
        clip->KeepEvents([&](const AnimationEvent& event) {
            return event.objectReferenceParameter != self.get() || !drop(event);
        });
    }
}

void AnimationEventListener::RemoveEventListener(const OptionalString& animName, int frameIndex,
                                                 const AnimEventDelegate& callback) {
    if (!animName || callback.empty()) return;
    const std::string key = KeyOf(*animName, frameIndex);
    Ref<AnimationEventData>* data = animationEventDataMap.Find(key);
    if (!data) return;
    (*data)->RemoveListener(callback);
    if (!(*data)->Empty()) return;
    animationEventDataMap.Erase(key);
    RemoveClipEvents(animName, [&](const AnimationEvent& event) { return event.stringParameter == key; });
}

void AnimationEventListener::RemoveEvent(const OptionalString& animName, int frameIndex) {
    if (!animName) return;
    const std::string key = KeyOf(*animName, frameIndex);
    animationEventDataMap.Erase(key);
    RemoveClipEvents(animName, [&](const AnimationEvent& event) { return event.stringParameter == key; });
}

void AnimationEventListener::ClearEvent(const OptionalString& animName) {
    if (!animName) return;
    const std::string prefix = *animName + kSeparator;
    for (const std::string& key : animationEventDataMap.Keys()) {
        if (key.starts_with(prefix)) animationEventDataMap.Erase(key);
    }
    RemoveClipEvents(animName, [](const AnimationEvent&) { return true; });
}

void AnimationEventListener::ClearAll() {
    animationEventDataMap.Clear();
    RemoveClipEvents(std::nullopt, [](const AnimationEvent&) { return true; });
}

void AnimationEventListener::OnAnimEvent(AnimationEvent* event) {
    if (!event || event->objectReferenceParameter != &sceneObject()) return;
    const Ref<AnimationEventData>* data = animationEventDataMap.Find(event->stringParameter);
    if (!data) return;
    const Ref<AnimationEventData> running = *data;
    running->Invoke(event);
}

AnimationClip* AnimatorExtend::GetAnimationClip(Animator* animator, const OptionalString& animName) {
    if (!Alive(animator) || IsNullOrEmpty(animName) || !animator->runtimeAnimatorController()) return nullptr;
    for (AnimationClip* clip : animator->runtimeAnimatorController()->animationClips()) {
        if (clip->name() == *animName) return clip;
    }
    return nullptr;
}

bool AnimatorExtend::IsHaveAnimation(Animator* animator, const OptionalString& animName) {
    return GetAnimationClip(animator, animName) != nullptr;
}

void AnimatorExtend::Play(Animator* animator, const OptionalString& animName, WrapMode mode) {
    AnimationClip* clip = GetAnimationClip(animator, animName);
    if (!clip) return;
    clip->wrapMode = mode;
    animator->Play(*animName, -1, 0);
}

void AnimatorExtend::AddAnimationListener(Animator* animator, const OptionalString& animName, int frameIndex,
                                          AnimEventDelegate callback) {
    if (callback.empty() || IsNullOrEmpty(animName) || !Alive(animator)) return;
    AddedListenerOf(*animator).AddEventListener(animName, frameIndex, std::move(callback));
}

void AnimatorExtend::SetAnimationCompleteListener(Animator* animator, const OptionalString& animName,
                                                  AnimEventDelegate callback) {
    if (callback.empty() || IsNullOrEmpty(animName) || !Alive(animator)) return;
    if (AnimationEventListener* existing = ListenerOf(animator)) existing->RemoveEvent(animName, -1);
    AddedListenerOf(*animator).AddEventListener(animName, -1, std::move(callback));
}

void AnimatorExtend::RemoveAnimationListener(Animator* animator, const OptionalString& animName,
                                             int frameIndex, const AnimEventDelegate& callback) {
    AnimationEventListener* listener = ListenerOf(animator);
    if (callback.empty() || IsNullOrEmpty(animName) || !listener) return;
    listener->RemoveEventListener(animName, frameIndex, callback);
}

void AnimatorExtend::ClearAnimationFrameListener(Animator* animator, const OptionalString& animName,
                                                 int frameIndex) {
    AnimationEventListener* listener = ListenerOf(animator);
    if (IsNullOrEmpty(animName) || !listener) return;
    listener->RemoveEvent(animName, frameIndex);
}

void AnimatorExtend::ClearAnimationListener(Animator* animator, const OptionalString& animName) {
    AnimationEventListener* listener = ListenerOf(animator);
    if (IsNullOrEmpty(animName) || !listener) return;
    listener->ClearEvent(animName);
}

void AnimatorExtend::ClearAllAnimationListeners(Animator* animator) {
    if (AnimationEventListener* listener = ListenerOf(animator)) listener->ClearAll();
}

StateMachineBehaviour* AnimatorExtend::GetLuaStateMachineBehavior(Animator* animator) {
    return Alive(animator) ? animator->GetBehaviour(TypeOf<LuaStateMachineBehavior>()) : nullptr;
}

StateMachineBehaviour* AnimatorExtend::GetLuaFullStateMachineBehavior(Animator* animator) {
    return Alive(animator) ? animator->GetBehaviour(TypeOf<LuaFullStateMachineBehavior>()) : nullptr;
}

}  // namespace corvane
