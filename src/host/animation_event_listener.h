#pragma once

#include "base/ordered_map.h"
#include "base/text.h"
#include "engine/animation/animator.h"
#include "script/lua_refs.h"

namespace corvane {

using AnimEventDelegate = Callback<AnimationEvent*>;

/// Calls scripts when a clip reaches a frame or its end. For each (clip, frame) that has callbacks it keeps
/// one clip event on the shared clip, which names this object; events that other objects placed there are
/// ignored. Destroying the listener takes its events off the clips of its animator's controller.
class AnimationEventListener : public SceneComponent {
public:
    /// The callbacks of one (clip, frame). The same callback may be added more than once.
    class AnimationEventData : public Object {
    public:
        void AddListener(AnimEventDelegate callback) { animEventAction.push_back(std::move(callback)); }
        /// Takes out the latest occurrence.
        void RemoveListener(const AnimEventDelegate& callback);
        bool Empty() const { return animEventAction.empty(); }
        void Clear() { animEventAction.clear(); }
        /// In the order added; one that fails ends the call, and its error goes on.
        void Invoke(AnimationEvent* event) const;

        std::vector<AnimEventDelegate> animEventAction;
    };

    /// "{clip}_#@@#_{frame}"; a negative frame is the end, and keeps its number.
    static std::string KeyOf(const std::string& clipName, int frameIndex);

    void Awake() override;
    void OnDestroy() override { ClearAll(); }

    void SetAnimator(Animator* animator) { this->animator = animator; }

    void AddEventListener(const OptionalString& animName, int frameIndex, AnimEventDelegate callback);
    void AddEventListener(AnimationClip* clip, int frameIndex, AnimEventDelegate callback);
    void RemoveEventListener(const OptionalString& animName, int frameIndex,
                             const AnimEventDelegate& callback);
    void RemoveEvent(const OptionalString& animName, int frameIndex);
    void ClearEvent(const OptionalString& animName);
    void ClearAll();

    /// The receiver of the clip events that listeners place.
    void OnAnimEvent(AnimationEvent* event);

    Ref<Animator> animator;
    OrderedMap<Ref<AnimationEventData>> animationEventDataMap;

private:
    /// A listener that never woke gets no destruction event, and leaves the clips now.
    void ReleaseResources() override { ClearAll(); }
    /// Takes this object's events that `drop` accepts off the controller's clips of that name, or of any
    /// name when there is none.
    void RemoveClipEvents(const OptionalString& clipName,
                          const std::function<bool(const AnimationEvent&)>& drop);
};

/// Helpers that scripts call as methods of an animator.
class AnimatorExtend {
public:
    /// The first clip of the controller with exactly that name.
    static AnimationClip* GetAnimationClip(Animator* animator, const OptionalString& animName);
    static bool IsHaveAnimation(Animator* animator, const OptionalString& animName);
    /// Sets the clip's wrap mode, which every animator that plays it shares, and plays its state from the
    /// start.
    static void Play(Animator* animator, const OptionalString& animName, WrapMode mode);

    // These add a listener to the animator's object when it has none; the others never do.
    static void AddAnimationListener(Animator* animator, const OptionalString& animName, int frameIndex,
                                     AnimEventDelegate callback);
    /// Makes the callback the only one for the clip's end.
    static void SetAnimationCompleteListener(Animator* animator, const OptionalString& animName,
                                             AnimEventDelegate callback);

    static void RemoveAnimationListener(Animator* animator, const OptionalString& animName, int frameIndex,
                                        const AnimEventDelegate& callback);
    static void ClearAnimationFrameListener(Animator* animator, const OptionalString& animName,
                                            int frameIndex);
    static void ClearAnimationListener(Animator* animator, const OptionalString& animName);
    static void ClearAllAnimationListeners(Animator* animator);

    static StateMachineBehaviour* GetLuaStateMachineBehavior(Animator* animator);
    static StateMachineBehaviour* GetLuaFullStateMachineBehavior(Animator* animator);
};

}  // namespace corvane
