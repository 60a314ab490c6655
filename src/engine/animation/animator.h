#pragma once

#include <unordered_map>

#include "engine/animation/animator_controller.h"
#include "engine/scene/scene_object.h"

namespace corvane {

/// Plays a controller on its object in the animation step of each frame: advances each layer's state,
/// raises the clip events that the time passed over, applies the curves, follows transitions and raises
/// the state events on its own copies of the controller's behaviours.
///
/// Clip events fire once per pass of their time, the last frame included, also when a frame crosses the
/// end of a loop or several passes. Any receiver or behaviour may change or destroy the animator; the step
/// ends then.
class Animator : public SceneComponent {
public:
    Animator();
    ~Animator() override;

    AnimatorController* runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(AnimatorController* controller);

    int layerCount() const;

    /// Enters the state, found by name or by path, in the next animation step, at the normalized time
    /// (negative infinity keeps the time of a state that is playing, else starts it). Layer -1 is the
    /// first layer that has it. An unknown state is logged.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = -kInfinity);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    /// The clip of the current state of that layer, or null.
    AnimationClip* GetCurrentClip(int layerIndex) const;

    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    /// This animator's copies of the controller's behaviours, in the order of the controller.
    const std::vector<Ref<StateMachineBehaviour>>& behaviours() const { return behaviours_; }
    StateMachineBehaviour* GetBehaviour(const TypeInfo& type) const;

    /// Advances by `deltaTime` seconds, as the animation step does.
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    float speed = 1;
    /// Whether "OnAnimatorMove" is sent in each step.
    bool applyRootMotion = false;

private:
    struct Layer;
    struct Binding;
    /// From a layer's own machine down to a state's; held, since scripts may change the controller.
    using Machines = std::vector<Ref<AnimatorStateMachine>>;

    /// The behaviours' script functions may hold the animator: letting go of them ends the cycle.
    void ReleaseResources() override;
    void Bind();
    void StepLayer(int index, float deltaTime);
    bool Enter(int index, AnimatorState& state, float time, Machines machines);
    bool Exit(int index, const Machines& untilCommon);
    bool Transit(int index, const AnimatorStateTransition& transition);
    bool Holds(const AnimatorStateTransition& transition, const Layer& layer) const;
    void FireEvents(AnimationClip& clip, float from, float to, bool fromStart);
    void ApplyCurves(AnimationClip& clip, float time);
    AnimatorStateInfo InfoOf(const Layer& layer) const;
    /// Whether the step may go on after a callback.
    bool Intact() const;

    template <class Raise>
    bool RaiseOn(std::vector<Ref<StateMachineBehaviour>> templates, Raise raise);

    Ref<AnimatorController> controller_;
    Ref<AnimatorController> bound_;
    std::vector<Layer> layers_;
    std::vector<Ref<StateMachineBehaviour>> behaviours_;
    std::unordered_map<const StateMachineBehaviour*, Ref<StateMachineBehaviour>> copies_;
    std::unordered_map<std::string, float> values_;
    std::unordered_map<const AnimationClip*, std::vector<Binding>> bindings_;
    unsigned generation_ = 0;
};

}  // namespace corvane
