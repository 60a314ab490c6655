#include "host/animation_event_listener.h"
#include "host/api_topics.h"
#include "host/lua_state_machine_behavior.h"
#include "script/api.h"

namespace corvane {
namespace {

template <class T>
Ref<List<std::string>> FieldNames() {
    return T::fieldNames();
}

template <class T>
void SetFieldNames(Ref<List<std::string>> names) {
    T::fieldNames() = std::move(names);
}

template <class T>
ClassBuilder<T> DeclareLists(ClassBuilder<T> type) {
    return type.template Constructor<>()
        .template Method<&T::AddLuaCallback>("AddLuaCallback")
        .template Method<Pick<const OptionalString&, const LuaFunctionRef&>(&T::RemoveLuaCallback)>(
            "RemoveLuaCallback")
        .template Method<Pick<const LuaFunctionRef&>(&T::RemoveLuaCallback)>("RemoveLuaCallback")
        .template Method<&T::GetEventLuaCallbacks>("GetEventLuaCallbacks")
        .template Method<&T::ClearEventLuaCallbacks>("ClearEventLuaCallbacks")
        .template Method<&T::ClearAllLuaCallbacks>("ClearAllLuaCallbacks")
        .template Method<&T::GetLuaFunctionField>("GetLuaFunctionField")
        .template Method<&T::SetLuaFunctionField>("SetLuaFunctionField")
        .template Method<&T::GetAllLuaFunctionFields>("GetAllLuaFunctionFields")
        .template StaticProperty<FieldNames<T>, SetFieldNames<T>>("fieldNames");
}

using Plain = void (ScriptedStateBehaviour::*)(Animator&, AnimatorStateInfo, int);
using WithController = void (ScriptedStateBehaviour::*)(Animator&, AnimatorStateInfo, int,
                                                        AnimatorControllerPlayable);
using Machine = void (ScriptedStateBehaviour::*)(Animator&, int);
using MachineWithController = void (ScriptedStateBehaviour::*)(Animator&, int, AnimatorControllerPlayable);

template <class T>
ClassBuilder<T> DeclareCommonHandlers(ClassBuilder<T> type) {
    return type.template Method<Plain(&T::OnStateEnter)>("OnStateEnter")
        .template Method<WithController(&T::OnStateEnter)>("OnStateEnter")
        .template Method<Plain(&T::OnStateExit)>("OnStateExit")
        .template Method<WithController(&T::OnStateExit)>("OnStateExit")
        .template Method<Machine(&T::OnStateMachineEnter)>("OnStateMachineEnter")
        .template Method<MachineWithController(&T::OnStateMachineEnter)>("OnStateMachineEnter")
        .template Method<Machine(&T::OnStateMachineExit)>("OnStateMachineExit")
        .template Method<MachineWithController(&T::OnStateMachineExit)>("OnStateMachineExit");
}

void DeclareStateBehaviours(Api& api) {
    using Full = LuaFullStateMachineBehavior;
    using FullPlain = void (Full::*)(Animator&, AnimatorStateInfo, int);
    using FullWithController = void (Full::*)(Animator&, AnimatorStateInfo, int, AnimatorControllerPlayable);
    DeclareCommonHandlers(DeclareLists(api.Class<Full, StateMachineBehaviour>("LuaFullStateMachineBehavior")))
        .Method<FullPlain(&Full::OnStateUpdate)>("OnStateUpdate")
        .Method<FullWithController(&Full::OnStateUpdate)>("OnStateUpdate")
        .Method<FullPlain(&Full::OnStateMove)>("OnStateMove")
        .Method<FullWithController(&Full::OnStateMove)>("OnStateMove")
        .Method<FullPlain(&Full::OnStateIK)>("OnStateIK")
        .Method<FullWithController(&Full::OnStateIK)>("OnStateIK");
    DeclareCommonHandlers(
        DeclareLists(api.Class<LuaStateMachineBehavior, StateMachineBehaviour>("LuaStateMachineBehavior")));
}

void DeclareListener(Api& api) {
    using Listener = AnimationEventListener;
    using Data = Listener::AnimationEventData;
    api.Class<Data>("AnimationEventListener.AnimationEventData")
        .Constructor<>()
        .Field<&Data::animEventAction>("animEventAction")
        .Method<&Data::AddListener>("AddListener")
        .Method<&Data::RemoveListener>("RemoveListener")
        .Method<&Data::Empty>("Empty")
        .Method<&Data::Clear>("Clear")
        .Method<&Data::Invoke>("Invoke");

    api.Class<Listener, SceneComponent>("AnimationEventListener")
        .Field<&Listener::animator>("animator")
        // A copy places its own events on the clips, so it starts with no listeners of its own.
        .Field<&Listener::animationEventDataMap>("animationEventDataMap", kNotCloned)
        .Method<&Listener::SetAnimator>("SetAnimator")
        .Method("AddEventListener",
                [](Listener& self, const OptionalString& name, AnimEventDelegate callback) {
                    self.AddEventListener(name, -1, std::move(callback));
                })
        .Method<Pick<const OptionalString&, int, AnimEventDelegate>(&Listener::AddEventListener)>(
            "AddEventListener")
        .Method<Pick<AnimationClip*, int, AnimEventDelegate>(&Listener::AddEventListener)>("AddEventListener")
        .Method("RemoveEventListener",
                [](Listener& self, const OptionalString& name, const AnimEventDelegate& callback) {
                    if (name && AnimatorExtend::GetAnimationClip(self.animator, name))
                        self.RemoveEventListener(name, -1, callback);
                })
        .Method<&Listener::RemoveEventListener>("RemoveEventListener")
        .Method<&Listener::RemoveEvent>("RemoveEvent")
        .Method<&Listener::ClearEvent>("ClearEvent")
        .Method<&Listener::ClearAll>("ClearAll")
        .Method<&Listener::OnAnimEvent>("OnAnimEvent");
}

using X = AnimatorExtend;

void PlayLooping(Animator* animator, const OptionalString& name, bool loop) {
    X::Play(animator, name, loop ? WrapMode::Loop : WrapMode::Once);
}

void AddAnimationCompleteListener(Animator* animator, const OptionalString& name,
                                  AnimEventDelegate callback) {
    X::AddAnimationListener(animator, name, -1, std::move(callback));
}

void RemoveAnimationCompleteListener(Animator* animator, const OptionalString& name,
                                     const AnimEventDelegate& callback) {
    X::RemoveAnimationListener(animator, name, -1, callback);
}

void ClearAnimationCompleteListener(Animator* animator, const OptionalString& name) {
    X::ClearAnimationFrameListener(animator, name, -1);
}

void DeclareAnimatorExtend(Api& api) {
    api.StaticClass("AnimatorExtend")
        .Extension<X::GetAnimationClip>("GetAnimationClip")
        .Extension<X::IsHaveAnimation>("IsHaveAnimation")
        .Extension<PlayLooping>("Play")
        .Extension<X::Play>("Play")
        .Extension<AddAnimationCompleteListener>("AddAnimationCompleteListener")
        .Extension<X::SetAnimationCompleteListener>("SetAnimationCompleteListener")
        .Extension<RemoveAnimationCompleteListener>("RemoveAnimationCompleteListener")
        .Extension<ClearAnimationCompleteListener>("ClearAnimationCompleteListener")
        .Extension<X::AddAnimationListener>("AddAnimationListener")
        .Extension<X::RemoveAnimationListener>("RemoveAnimationListener")
        .Extension<X::ClearAnimationFrameListener>("ClearAnimationFrameListener")
        .Extension<X::ClearAnimationListener>("ClearAnimationListener")
        .Extension<X::ClearAllAnimationListeners>("ClearAllAnimationListeners")
        .Extension<X::GetLuaStateMachineBehavior>("GetLuaStateMachineBehavior")
        .Extension<X::GetLuaFullStateMachineBehavior>("GetLuaFullStateMachineBehavior");
}

}  // namespace

void DeclareAnimatorHooks(Api& api) {
    DeclareStateBehaviours(api);
    DeclareListener(api);
    DeclareAnimatorExtend(api);
}

}  // namespace corvane
