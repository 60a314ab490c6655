#include "engine/physics/collider.h"
#include "host/api_topics.h"
#include "host/lua_behaviour.h"
#include "script/api.h"

namespace corvane {
namespace {

using enum BoundEvent;

/// How a message handler passes its event on: nothing, its one argument of a type, or nothing of its data.
enum class Passes {
    Nothing,
    Collision,
    Collision2D,
    Collider,
    Collider2D,
    Force,
    Object,
    Anything,
    NotTheData
};

template <Passes>
struct ArgumentOf {};
template <>
struct ArgumentOf<Passes::Collision> {
    using Type = Collision*;
};
template <>
struct ArgumentOf<Passes::Collision2D> {
    using Type = Collision2D*;
};
template <>
struct ArgumentOf<Passes::Collider> {
    using Type = Collider*;
};
template <>
struct ArgumentOf<Passes::Collider2D> {
    using Type = Collider2D*;
};
template <>
struct ArgumentOf<Passes::Force> {
    using Type = float;
};
template <>
struct ArgumentOf<Passes::Object> {
    using Type = SceneObject*;
};
template <>
struct ArgumentOf<Passes::Anything> {
    using Type = const Value&;
};

struct Handler {
    BoundEvent event;
    Passes passes;
};

// The events of `LuaFullBehaviour` that arrive as messages. "OnConnectedToServer" and
// "OnControllerColliderHit" have slots but no handler.
constexpr Handler kFullHandlers[] = {
    {OnAnimatorIK, Passes::NotTheData},
    {OnAnimatorMove, Passes::Nothing},
    {OnCollisionEnter, Passes::Collision},
    {OnCollisionEnter2D, Passes::Collision2D},
    {OnCollisionExit, Passes::Collision},
    {OnCollisionExit2D, Passes::Collision2D},
    {OnCollisionStay, Passes::Collision},
    {OnCollisionStay2D, Passes::Collision2D},
    {OnDisconnectedFromServer, Passes::NotTheData},
    {OnDrawGizmos, Passes::Nothing},
    {OnDrawGizmosSelected, Passes::Nothing},
    {OnFailedToConnect, Passes::NotTheData},
    {OnFailedToConnectToMasterServer, Passes::NotTheData},
    {OnJointBreak, Passes::Force},
    // The engine has no 2D joints; scripts may raise it with anything.
    {OnJointBreak2D, Passes::Anything},
    {OnMasterServerEvent, Passes::NotTheData},
    {OnNetworkInstantiate, Passes::NotTheData},
    {OnParticleCollision, Passes::Object},
    {OnParticleSystemStopped, Passes::Nothing},
    {OnParticleTrigger, Passes::Nothing},
    {OnParticleUpdateJobScheduled, Passes::Nothing},
    {OnPlayerConnected, Passes::NotTheData},
    {OnPlayerDisconnected, Passes::NotTheData},
    {OnSerializeNetworkView, Passes::NotTheData},
    {OnServerInitialized, Passes::Nothing},
    {OnTriggerEnter, Passes::Collider},
    {OnTriggerEnter2D, Passes::Collider2D},
    {OnTriggerExit, Passes::Collider},
    {OnTriggerExit2D, Passes::Collider2D},
    {OnTriggerStay, Passes::Collider},
    {OnTriggerStay2D, Passes::Collider2D},
    {Reset, Passes::Nothing},
};

template <class T, Handler H>
void DeclareHandler(ClassBuilder<T>& type) {
    if constexpr (H.passes == Passes::Nothing) {
        type.template Method<&T::template Raise<H.event>>(KeyOf(H.event));
    } else if constexpr (H.passes == Passes::NotTheData) {
        type.template Method<&T::template RaiseDropping<H.event>>(KeyOf(H.event));
    } else {
        type.template Method<&T::template RaiseWith<H.event, typename ArgumentOf<H.passes>::Type>>(
            KeyOf(H.event));
    }
}

template <class T, size_t... I>
void DeclareHandlers(ClassBuilder<T> type, std::index_sequence<I...>) {
    (DeclareHandler<T, kFullHandlers[I]>(type), ...);
}

/// What all four classes have: binding, slots and the events outside the frame.
template <class T>
ClassBuilder<T> DeclareCommon(ClassBuilder<T> type) {
    return type.template Method<&T::AttachLuaBehavior>("AttachLuaBehavior")
        .template Method<&T::InitAllLuaFunction>("InitAllLuaFunction")
        .template Method<&T::SetLuaCallback>("SetLuaCallback")
        .template Method<&T::GetLuaCallback>("GetLuaCallback")
        .template Method<&T::GetLuaInstance>("GetLuaInstance")
        .template Property<&T::scriptName, &T::SetScriptName>("Name", kCloned)
        .template Method<&T::Awake>("Awake")
        .template Method<&T::Start>("Start")
        .template Method<&T::OnDestroy>("OnDestroy");
}

template <class T>
ClassBuilder<T> DeclareOutsideTheFrame(ClassBuilder<T> type) {
    return type.template Method<&T::OnDisable>("OnDisable")
        .template Method<&T::OnEnable>("OnEnable")
        .template Method<&T::OnApplicationFocus>("OnApplicationFocus")
        .template Method<&T::OnApplicationPause>("OnApplicationPause")
        .template Method<&T::OnApplicationQuit>("OnApplicationQuit")
        .template Method<&T::OnBecameInvisible>("OnBecameInvisible")
        .template Method<&T::OnBecameVisible>("OnBecameVisible")
        .template Method<&T::OnTransformChildrenChanged>("OnTransformChildrenChanged")
        .template Method<&T::OnTransformParentChanged>("OnTransformParentChanged")
        .template Method<&T::OnValidate>("OnValidate")
        .template Method<&T::OnAnimatorEvent>("OnAnimatorEvent");
}

}  // namespace

void DeclareBoundTables(Api& api) {
    DeclareOutsideTheFrame(DeclareCommon(api.Class<LuaBehaviour, SceneComponent>("LuaBehaviour")))
        .Field<&LuaBehaviour::updateInterval>("updateInterval")
        .Field<&LuaBehaviour::lastUpdateTime>("lastUpdateTime")
        .Field<&LuaBehaviour::lateUpdateInterval>("lateUpdateInterval")
        .Field<&LuaBehaviour::lastLateUpdateTime>("lastLateUpdateTime")
        .Method<&LuaBehaviour::GetNativeBehavior>("GetNativeBehavior")
        .Method<&LuaBehaviour::Update>("Update")
        .Method<&LuaBehaviour::LateUpdate>("LateUpdate")
        .Method<&LuaBehaviour::FixedUpdate>("FixedUpdate");

    DeclareHandlers(api.Class<LuaFullBehaviour, LuaBehaviour>("LuaFullBehaviour"),
                    std::make_index_sequence<std::size(kFullHandlers)>());

    DeclareCommon(api.Class<LuaBehaviourCut1, SceneComponent>("LuaBehaviourCut1"));
    DeclareOutsideTheFrame(DeclareCommon(api.Class<LuaBehaviourCut2, SceneComponent>("LuaBehaviourCut2")));

    api.Class<Injection>("Injection")
        .Constructor<>()
        .Field<&Injection::name>("name")
        .Field<&Injection::value>("value");
}

}  // namespace corvane
