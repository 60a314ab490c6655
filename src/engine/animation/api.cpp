/*
 * Binds the animation types to the script API by registering script names for constructors,
 * fields, properties and methods on the Api object passed in. It goes from clips and curves,
 * through the data of controllers, to the animator that plays them, so each stage refers to types
 * that an earlier one declared. No state is kept here: a few small lambdas adapt signatures or
 * filter a list, and the rest goes straight to the bound C++ members. A member that no chain
 * lists, such as the animator's GetCurrentClip, is not bound by this code.
 */
#include "engine/api.h"

#include "engine/animation/animator.h"
#include "script/api.h"

namespace corvane {
namespace {

// Declares what a clip is made of before the clip itself: wrap modes, keyframes, curves and events
// come first because AnimationClip and its parts use them as field or parameter types.
void DeclareClips(Api& api) {
    // Each row ties a script name to an enumerator, so renaming one in C++ leaves scripts alone,
    // while a new enumerator needs a row of its own here.
    api.Enum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                    {"Once", WrapMode::Once},
                                    {"Loop", WrapMode::Loop},
                                    {"PingPong", WrapMode::PingPong},
                                    {"ClampForever", WrapMode::ClampForever}});
    // Declared along with the clips because AnimationEvent::messageOptions, bound further down,
    // has this type.
    api.Enum<SendMessageOptions>("SendMessageOptions",
                                 {{"RequireReceiver", SendMessageOptions::RequireReceiver},
                                  {"DontRequireReceiver", SendMessageOptions::DontRequireReceiver}});

    // A key can be made from two floats or from four. AddKey takes a Keyframe by value, so
    // changing the script's keyframe afterwards does not reach a curve it was added to.
    api.Struct<Keyframe>("Keyframe")
        .Constructor<float, float>()
        .Constructor<float, float, float, float>()
        .Field<&Keyframe::time>("time")
        .Field<&Keyframe::value>("value")
        .Field<&Keyframe::inTangent>("inTangent")
        .Field<&Keyframe::outTangent>("outTangent");

    // AddKey has two C++ overloads, and the address of an overloaded member is ambiguous by
    // itself; Pick names the parameter list wanted. Both go under one script name, so a third
    // overload would need its own line. The length has a getter and no setter, as it follows from
    // the keys.
    api.Class<AnimationCurve>("AnimationCurve")
        .Constructor<>()
        .Constructor<std::vector<Keyframe>>()
        .Property<&AnimationCurve::keys, &AnimationCurve::SetKeys>("keys", kCloned)
        .Property<&AnimationCurve::length>("length")
        .Field<&AnimationCurve::preWrapMode>("preWrapMode")
        .Field<&AnimationCurve::postWrapMode>("postWrapMode")
        .Method<&AnimationCurve::Evaluate>("Evaluate")
        .Method<Pick<Keyframe>(&AnimationCurve::AddKey)>("AddKey")
        .Method<Pick<float, float>(&AnimationCurve::AddKey)>("AddKey")
        .Method<&AnimationCurve::RemoveKey>("RemoveKey")
        .Static<AnimationCurve::Linear>("Linear")
        .Static<AnimationCurve::Constant>("Constant")
        .Static<AnimationCurve::EaseInOut>("EaseInOut");

    api.Class<AnimationEvent>("AnimationEvent")
        .Constructor<>()
        .Field<&AnimationEvent::time>("time")
        .Field<&AnimationEvent::functionName>("functionName")
        .Field<&AnimationEvent::stringParameter>("stringParameter")
        .Field<&AnimationEvent::floatParameter>("floatParameter")
        .Field<&AnimationEvent::intParameter>("intParameter")
        .Field<&AnimationEvent::objectReferenceParameter>("objectReferenceParameter")
        .Field<&AnimationEvent::messageOptions>("messageOptions");

    api.Class<ClipCurve>("ClipCurve")
        .Constructor<>()
        .Field<&ClipCurve::path>("path")
        .Field<&ClipCurve::component>("component")
        .Field<&ClipCurve::property>("property")
        .Field<&ClipCurve::curve>("curve");

    // Made through a factory that calls New, unlike the plain data classes around it, which
    // declare constructors. The setters for length, events and lengthOverride are bound as
    // functions rather than as fields, so the clip learns of each assignment; isLooping has no
    // setter.
    api.Class<AnimationClip, EngineObject>("AnimationClip")
        .Factory([] { return New<AnimationClip>(); })
        .Property<&AnimationClip::length, &AnimationClip::SetLength>("length")
        // What a copy keeps, so that it follows its curves as the original does.
        .Property<&AnimationClip::lengthOverride, &AnimationClip::SetLengthOverride>("lengthOverride",
                                                                                     kHidden, kCloned)
        .Property<&AnimationClip::isLooping>("isLooping")
        .Property<&AnimationClip::events, &AnimationClip::SetEvents>("events", kCloned)
        .Field<&AnimationClip::frameRate>("frameRate")
        .Field<&AnimationClip::wrapMode>("wrapMode")
        .Field<&AnimationClip::curves>("curves")
        .Method("AddEvent", [](AnimationClip& clip, const AnimationEvent& event) { clip.AddEvent(event); })
        .Method<&AnimationClip::SetCurve>("SetCurve")
        .Method<&AnimationClip::ClearCurves>("ClearCurves");
}

// Declares the data that scripts build a controller from. These are mostly plain fields, so an
// assignment is stored without a check here; names are resolved and odd graphs handled by the code
// that reads the data.
void DeclareControllers(Api& api) {
    api.Struct<AnimatorStateInfo>("AnimatorStateInfo")
        .Field<&AnimatorStateInfo::fullPathHash>("fullPathHash")
        .Field<&AnimatorStateInfo::shortNameHash>("shortNameHash")
        .Field<&AnimatorStateInfo::tagHash>("tagHash")
        .Field<&AnimatorStateInfo::normalizedTime>("normalizedTime")
        .Field<&AnimatorStateInfo::length>("length")
        .Field<&AnimatorStateInfo::speed>("speed")
        .Field<&AnimatorStateInfo::loop>("loop")
        .Method<&AnimatorStateInfo::IsName>("IsName")
        .Method<&AnimatorStateInfo::IsTag>("IsTag");
    // The handle itself is not bound: scripts can ask whether it is non-zero through IsValid, but
    // cannot read or set it through this declaration.
    api.Struct<AnimatorControllerPlayable>("AnimatorControllerPlayable")
        .Method<&AnimatorControllerPlayable::IsValid>("IsValid");

    // Declared by name alone: this chain binds neither form of the state events and no
    // constructor.
    api.Class<StateMachineBehaviour>("StateMachineBehaviour");

    // The numbers behind these names have a gap, Less being 4 and Equals 6, so each name is tied
    // to its enumerator and not to its place in the list.
    api.Enum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                              {"IfNot", AnimatorConditionMode::IfNot},
                                                              {"Greater", AnimatorConditionMode::Greater},
                                                              {"Less", AnimatorConditionMode::Less},
                                                              {"Equals", AnimatorConditionMode::Equals},
                                                              {"NotEqual", AnimatorConditionMode::NotEqual}});
    // The values are 1, 3, 4 and 9, so a row's position says nothing about the number a script
    // gets.
    api.Enum<AnimatorControllerParameterType>("AnimatorControllerParameterType",
                                              {{"Float", AnimatorControllerParameterType::Float},
                                               {"Int", AnimatorControllerParameterType::Int},
                                               {"Bool", AnimatorControllerParameterType::Bool},
                                               {"Trigger", AnimatorControllerParameterType::Trigger}});

    // The threshold is a float whatever the type of the parameter it is compared with, so a whole
    // number passes through a float as well.
    api.Class<AnimatorCondition>("AnimatorCondition")
        .Constructor<>()
        .Field<&AnimatorCondition::mode>("mode")
        .Field<&AnimatorCondition::parameter>("parameter")
        .Field<&AnimatorCondition::threshold>("threshold");
    // The destination is text and not a reference to a state, so a transition can be built before
    // its target exists, and renaming a state means changing the transitions that name it. An
    // exitTime of 1.5 lies halfway through the second pass of the clip.
    api.Class<AnimatorStateTransition>("AnimatorStateTransition")
        .Constructor<>()
        .Field<&AnimatorStateTransition::destinationState>("destinationState")
        .Field<&AnimatorStateTransition::hasExitTime>("hasExitTime")
        .Field<&AnimatorStateTransition::exitTime>("exitTime")
        .Field<&AnimatorStateTransition::conditions>("conditions");
    api.Class<AnimatorState>("AnimatorState")
        .Constructor<>()
        .Field<&AnimatorState::name>("name")
        .Field<&AnimatorState::tag>("tag")
        .Field<&AnimatorState::motion>("motion")
        .Field<&AnimatorState::speed>("speed")
        .Field<&AnimatorState::transitions>("transitions")
        .Field<&AnimatorState::behaviours>("behaviours");
    // The lists are open to scripts, so a machine can end up among its own descendants. Code that
    // walks stateMachines has to guard against that, as CollectClips does with the path of
    // machines it is inside.
    api.Class<AnimatorStateMachine>("AnimatorStateMachine")
        .Constructor<>()
        .Field<&AnimatorStateMachine::name>("name")
        .Field<&AnimatorStateMachine::defaultState>("defaultState")
        .Field<&AnimatorStateMachine::states>("states")
        .Field<&AnimatorStateMachine::stateMachines>("stateMachines")
        .Field<&AnimatorStateMachine::anyStateTransitions>("anyStateTransitions")
        .Field<&AnimatorStateMachine::behaviours>("behaviours");
    api.Class<AnimatorControllerLayer>("AnimatorControllerLayer")
        .Constructor<>()
        .Field<&AnimatorControllerLayer::name>("name")
        .Field<&AnimatorControllerLayer::stateMachine>("stateMachine")
        .Field<&AnimatorControllerLayer::iKPass>("iKPass");
    api.Class<AnimatorControllerParameter>("AnimatorControllerParameter")
        .Constructor<>()
        .Field<&AnimatorControllerParameter::name>("name")
        .Field<&AnimatorControllerParameter::type>("type")
        .Field<&AnimatorControllerParameter::defaultFloat>("defaultFloat")
        .Field<&AnimatorControllerParameter::defaultInt>("defaultInt")
        .Field<&AnimatorControllerParameter::defaultBool>("defaultBool");
    // animationClips is computed, not stored: each read walks the machines of the layers again and
    // builds a new list, so a script that needs it often does better to keep the result. It has no
    // setter; clips are changed through the states.
    api.Class<AnimatorController, EngineObject>("AnimatorController")
        .Factory([] { return New<AnimatorController>(); })
        .Field<&AnimatorController::layers>("layers")
        .Field<&AnimatorController::parameters>("parameters")
        .Property<&AnimatorController::animationClips>("animationClips");
}

void DeclareAnimator(Api& api) {
    // The defaults of Play are repeated here because a pointer to a member function does not carry
    // its default arguments; they have to be kept equal to those in animator.h. With both left
    // out, layer -1 searches for the first layer that has the state, and negative infinity keeps
    // the time of a state already playing. The controller is marked kCloned, as is the
    // lengthOverride of a clip, so a copy keeps it.
    api.Class<Animator, SceneComponent>("Animator")
        .Property<&Animator::runtimeAnimatorController, &Animator::SetRuntimeAnimatorController>(
            "runtimeAnimatorController", kCloned)
        .Field<&Animator::speed>("speed")
        .Field<&Animator::applyRootMotion>("applyRootMotion")
        .Property<&Animator::layerCount>("layerCount")
        .Method<&Animator::Play>("Play", Default(-1), Default(-kInfinity))
        .Method<&Animator::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo")
        .Method<&Animator::GetFloat>("GetFloat")
        .Method<&Animator::GetInteger>("GetInteger")
        .Method<&Animator::GetBool>("GetBool")
        .Method<&Animator::SetFloat>("SetFloat")
        .Method<&Animator::SetInteger>("SetInteger")
        .Method<&Animator::SetBool>("SetBool")
        .Method<&Animator::SetTrigger>("SetTrigger")
        .Method<&Animator::ResetTrigger>("ResetTrigger")
        .Method<&Animator::GetBehaviour>("GetBehaviour")
        .Method("GetBehaviours",
                [](Animator& animator, const TypeInfo& type) {
                    // Holds plain pointers, while the animator's own list keeps the references.
                    // The result is a new list, so a script that changes it does not change the
                    // animator.
                    std::vector<StateMachineBehaviour*> found;
                    for (const auto& behaviour : animator.behaviours()) {
                        // IsA also accepts types derived from the one asked for, so asking for
                        // StateMachineBehaviour gives the whole list.
                        if (behaviour->type().IsA(type)) found.push_back(behaviour);
                    }
                    // Empty when nothing matches; otherwise in the controller's order, which
                    // behaviours() keeps.
                    return found;
                })
        .Method<Pick<float>(&Animator::Update)>("Update")
        .Static("StringToHash", [](const std::string& name) { return StringToHash(name); });
}

}  // namespace

// The entry point that engine/api.h lists after the scene and asset folders. The animator's base
// class, SceneComponent, belongs to the scene, so a new stage that relies on types from later
// folders would not fit here.
void DeclareAnimationApi(Api& api) {
    DeclareClips(api);
    DeclareControllers(api);
    DeclareAnimator(api);
}

}  // namespace corvane
