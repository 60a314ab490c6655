#pragma once

#include <array>
#include <span>

#include "base/text.h"
#include "engine/scene/scene_component.h"
#include "script/lua_refs.h"

namespace corvane {

/// Every event key that a bound-table component may have a slot for. A slot is named "lua" and its key.
enum class BoundEvent : unsigned char {
    // The keys of `LuaBehaviour`, in the order in which it fills them.
    Awake,
    Start,
    Update,
    FixedUpdate,
    LateUpdate,
    OnApplicationFocus,
    OnApplicationPause,
    OnApplicationQuit,
    OnBecameInvisible,
    OnBecameVisible,
    OnDestroy,
    OnDisable,
    OnEnable,
    OnValidate,
    OnTransformChildrenChanged,
    OnTransformParentChanged,
    OnAnimEvent,
    // The further keys of `LuaFullBehaviour`, in its order.
    OnAnimatorIK,
    OnAnimatorMove,
    OnCollisionEnter,
    OnCollisionEnter2D,
    OnCollisionExit,
    OnCollisionExit2D,
    OnCollisionStay,
    OnCollisionStay2D,
    OnConnectedToServer,
    OnControllerColliderHit,
    OnDisconnectedFromServer,
    OnDrawGizmos,
    OnDrawGizmosSelected,
    OnFailedToConnect,
    OnFailedToConnectToMasterServer,
    OnJointBreak,
    OnJointBreak2D,
    OnMasterServerEvent,
    OnNetworkInstantiate,
    OnParticleCollision,
    OnParticleSystemStopped,
    OnParticleTrigger,
    OnParticleUpdateJobScheduled,
    OnPlayerConnected,
    OnPlayerDisconnected,
    OnSerializeNetworkView,
    OnServerInitialized,
    OnTriggerEnter,
    OnTriggerEnter2D,
    OnTriggerExit,
    OnTriggerExit2D,
    OnTriggerStay,
    OnTriggerStay2D,
    Reset,
    // Slots that nothing fills or calls.
    OnPostRender,
    OnPreCull,
    OnPreRender,
    OnRenderImage,
    OnRenderObject,
    OnWillRenderObject,
    Count,
};

/// The event's key, as scripts name it.
const char* KeyOf(BoundEvent event);

/// What sets one class of bound-table component apart from the others.
struct BoundKeys {
    /// The slots that `InitAllLuaFunction` fills, in order.
    std::span<const BoundEvent> filled;
    /// Further slots that only `SetLuaCallback` reaches.
    std::span<const BoundEvent> unfilled;
    /// Emptied after the destruction event, in order.
    std::span<const BoundEvent> clearedOnDestroy;
    /// Whether "Update" and "LateUpdate" run without a bound table.
    bool perFrameWithoutTable = false;
};

/// A component that forwards engine events to the functions of a bound Lua table, passing itself first.
/// An event reaches a function only while a table is bound and the event's slot holds one.
///
/// The table and the slots are handles of the environment that was current when they were stored. A
/// forwarded function may unbind, refill or destroy the component; nothing is touched after it returns.
class BoundTableComponent : public SceneComponent {
public:
    void AttachLuaBehavior(LuaTableRef table);
    /// Fills every slot of the class from the bound table, which there must be.
    void InitAllLuaFunction();
    /// False, changing nothing, when the class has no slot for the key.
    bool SetLuaCallback(const std::string& key, LuaFunctionRef function);
    LuaFunctionRef GetLuaCallback(const std::string& key) const;
    LuaTableRef GetLuaInstance() const { return luaInstance_; }

    /// `Name` to scripts, a free-form name that the component itself never reads.
    const OptionalString& scriptName() const { return name_; }
    void SetScriptName(OptionalString name) { name_ = std::move(name); }

    void Awake() override { Forward(BoundEvent::Awake); }
    void Start() override { Forward(BoundEvent::Start); }
    void OnEnable() override { Forward(BoundEvent::OnEnable); }
    void OnDisable() override { Forward(BoundEvent::OnDisable); }
    void OnApplicationFocus(bool focused) override { Forward(BoundEvent::OnApplicationFocus, focused); }
    void OnApplicationPause(bool paused) override { Forward(BoundEvent::OnApplicationPause, paused); }
    void OnApplicationQuit() override { Forward(BoundEvent::OnApplicationQuit); }
    void OnBecameInvisible() override { Forward(BoundEvent::OnBecameInvisible); }
    void OnBecameVisible() override { Forward(BoundEvent::OnBecameVisible); }
    void OnTransformChildrenChanged() override { Forward(BoundEvent::OnTransformChildrenChanged); }
    void OnTransformParentChanged() override { Forward(BoundEvent::OnTransformParentChanged); }
    void OnValidate() { Forward(BoundEvent::OnValidate); }
    /// Calls "OnDestroy", then empties the class's slots for it; a failing call leaves them.
    void OnDestroy() override;
    /// The receiver of clip events named so, which the table gets as "OnAnimEvent".
    void OnAnimatorEvent(const std::string& parameter) { Forward(BoundEvent::OnAnimEvent, parameter); }

    /// Settings loaded from scene data count as validated.
    void OnLoaded() override { OnValidate(); }

    // Handlers for events that arrive as messages, by their key.
    template <BoundEvent E>
    void Raise() {
        Forward(E);
    }
    /// An object argument may be nil; a destroyed one arrives as nil.
    template <BoundEvent E, class Argument>
    void RaiseWith(Argument argument) {
        Forward(E, argument);
    }
    /// For events whose own data the table does not get.
    template <BoundEvent E>
    void RaiseDropping(const Value& /*data*/) {
        Forward(E);
    }

protected:
    explicit BoundTableComponent(const BoundKeys& keys) : keys_(keys) {}

    /// Calls the slot's function with the component and the arguments, if a table is bound.
    template <class... Args>
    void Forward(BoundEvent event, const Args&... arguments) {
        if (!luaInstance_ || !Slot(event)) return;
        const LuaFunctionRef function = Slot(event);
        function.Call(this, arguments...);
    }

    const LuaFunctionRef& Slot(BoundEvent event) const { return slots_[static_cast<int>(event)]; }
    bool bound() const { return static_cast<bool>(luaInstance_); }
    const BoundKeys& keys() const { return keys_; }
    /// After any slot changed.
    virtual void OnSlotsChanged() {}

private:
    const BoundEvent* SlotNamed(const std::string& key) const;
    /// The table holds the component as "self": letting go of both ends the cycle.
    void ReleaseResources() override;

    const BoundKeys& keys_;
    OptionalString name_;
    std::array<LuaFunctionRef, static_cast<int>(BoundEvent::Count)> slots_;
    LuaTableRef luaInstance_;
};

}  // namespace corvane
