#pragma once

#include <cstdint>

#include "engine/animation/animation_clip.h"

namespace corvane {

class Animator;

/// What the animator tells state behaviours about the state in which an event happens.
struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;  ///< Passes of the clip so far, with the fraction of this one.
    float length = 0;          ///< Seconds of one pass at the state's speed.
    float speed = 1;
    bool loop = false;

    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

/// Stands for the controller that an animator plays, in the controller forms of the state events.
struct AnimatorControllerPlayable {
    int64_t handle = 0;

    bool IsValid() const { return handle != 0; }
};

/// Reacts to the states of an animator controller. The objects placed in a controller are templates: each
/// animator that plays it gets copies of its own, which receive the events.
///
/// Both forms of each event are raised, the plain one first.
class StateMachineBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator&, AnimatorStateInfo, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator&, AnimatorStateInfo, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator&, AnimatorStateInfo, int /*layerIndex*/) {}
    virtual void OnStateMove(Animator&, AnimatorStateInfo, int /*layerIndex*/) {}
    virtual void OnStateIK(Animator&, AnimatorStateInfo, int /*layerIndex*/) {}
    virtual void OnStateMachineEnter(Animator&, int /*stateMachinePathHash*/) {}
    virtual void OnStateMachineExit(Animator&, int /*stateMachinePathHash*/) {}

    virtual void OnStateEnter(Animator&, AnimatorStateInfo, int, AnimatorControllerPlayable) {}
    virtual void OnStateUpdate(Animator&, AnimatorStateInfo, int, AnimatorControllerPlayable) {}
    virtual void OnStateExit(Animator&, AnimatorStateInfo, int, AnimatorControllerPlayable) {}
    virtual void OnStateMove(Animator&, AnimatorStateInfo, int, AnimatorControllerPlayable) {}
    virtual void OnStateIK(Animator&, AnimatorStateInfo, int, AnimatorControllerPlayable) {}
    virtual void OnStateMachineEnter(Animator&, int, AnimatorControllerPlayable) {}
    virtual void OnStateMachineExit(Animator&, int, AnimatorControllerPlayable) {}
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

class AnimatorCondition : public Object {
public:
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

/// Leaves a state, or any state of a layer, for the state named `destinationState`: a name in the same
/// layer, or a path of names from the layer's machine. It needs its exit time or a condition; all conditions
/// must hold.
class AnimatorStateTransition : public Object {
public:
    std::string destinationState;
    bool hasExitTime = false;
    float exitTime = 1;  ///< In passes of the state's clip.
    std::vector<Ref<AnimatorCondition>> conditions;
};

class AnimatorState : public Object {
public:
    std::string name;
    std::string tag;
    Ref<AnimationClip> motion;
    float speed = 1;
    std::vector<Ref<AnimatorStateTransition>> transitions;
    std::vector<Ref<StateMachineBehaviour>> behaviours;
};

/// States and nested machines. A machine is entered at its `defaultState`, the name of one of its states or
/// machines; without one, at its first state.
///
/// Scripts may list a machine among its own machines, or its children's. Such a loop keeps itself alive
/// once nothing else holds it; the game breaks what is left of them when it ends.
class AnimatorStateMachine : public Object {
public:
    AnimatorStateMachine();
    ~AnimatorStateMachine() override;

    std::string name;
    std::string defaultState;
    std::vector<Ref<AnimatorState>> states;
    std::vector<Ref<AnimatorStateMachine>> stateMachines;
    std::vector<Ref<AnimatorStateTransition>> anyStateTransitions;
    std::vector<Ref<StateMachineBehaviour>> behaviours;
};

class AnimatorControllerLayer : public Object {
public:
    std::string name = "Base Layer";
    Ref<AnimatorStateMachine> stateMachine;
    bool iKPass = false;
};

class AnimatorControllerParameter : public Object {
public:
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// Layers of state machines that an animator plays. An asset, shared by the animators that use it.
class AnimatorController : public EngineObject {
public:
    /// Every clip of every state, in order, each once.
    std::vector<AnimationClip*> animationClips() const;

    std::vector<Ref<AnimatorControllerLayer>> layers;
    std::vector<Ref<AnimatorControllerParameter>> parameters;
};

/// The animator's hash of a name or a path of names.
int StringToHash(std::string_view name);

}  // namespace corvane
