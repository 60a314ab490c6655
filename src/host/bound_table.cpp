#include "host/bound_table.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "script/script_env.h"

namespace corvane {
namespace {

constexpr const char* kKeys[] = {
    "Awake",
    "Start",
    "Update",
    "FixedUpdate",
    "LateUpdate",
    "OnApplicationFocus",
    "OnApplicationPause",
    "OnApplicationQuit",
    "OnBecameInvisible",
    "OnBecameVisible",
    "OnDestroy",
    "OnDisable",
    "OnEnable",
    "OnValidate",
    "OnTransformChildrenChanged",
    "OnTransformParentChanged",
    "OnAnimEvent",
    "OnAnimatorIK",
    "OnAnimatorMove",
    "OnCollisionEnter",
    "OnCollisionEnter2D",
    "OnCollisionExit",
    "OnCollisionExit2D",
    "OnCollisionStay",
    "OnCollisionStay2D",
    "OnConnectedToServer",
    "OnControllerColliderHit",
    "OnDisconnectedFromServer",
    "OnDrawGizmos",
    "OnDrawGizmosSelected",
    "OnFailedToConnect",
    "OnFailedToConnectToMasterServer",
    "OnJointBreak",
    "OnJointBreak2D",
    "OnMasterServerEvent",
    "OnNetworkInstantiate",
    "OnParticleCollision",
    "OnParticleSystemStopped",
    "OnParticleTrigger",
    "OnParticleUpdateJobScheduled",
    "OnPlayerConnected",
    "OnPlayerDisconnected",
    "OnSerializeNetworkView",
    "OnServerInitialized",
    "OnTriggerEnter",
    "OnTriggerEnter2D",
    "OnTriggerExit",
    "OnTriggerExit2D",
    "OnTriggerStay",
    "OnTriggerStay2D",
    "Reset",
    "OnPostRender",
    "OnPreCull",
    "OnPreRender",
    "OnRenderImage",
    "OnRenderObject",
    "OnWillRenderObject",
};
static_assert(std::size(kKeys) == static_cast<size_t>(BoundEvent::Count));

}  // namespace

const char* KeyOf(BoundEvent event) {
    return kKeys[static_cast<int>(event)];
}

void BoundTableComponent::AttachLuaBehavior(LuaTableRef table) {
    luaInstance_ = std::move(table);
    if (!luaInstance_) return;
    const ScriptEnv* env = ScriptEnv::Current();
    const LuaTableRef helpers(env ? env->Globals().Get("binding") : Value());
    if (!helpers) throw Error("AttachLuaBehavior: the script environment has no binding helper table");
    const LuaFunctionRef setUserValue(helpers.Get("setuservalue"));
    if (!setUserValue) return;
    const LuaTableRef table_ = luaInstance_;
    setUserValue.Call(this, table_);
    table_.Set("self", this);
}

void BoundTableComponent::InitAllLuaFunction() {
    if (!luaInstance_) throw Error("InitAllLuaFunction: no table is bound to " + type().name);
    const LuaTableRef table = luaInstance_;
    // A failing lookup ends the filling; the slots filled before it stay.
    const ScopeExit changed([this] { OnSlotsChanged(); });
    for (BoundEvent event : keys_.filled) {
        slots_[static_cast<int>(event)] = LuaFunctionRef(table.Get(KeyOf(event)));
    }
}

const BoundEvent* BoundTableComponent::SlotNamed(const std::string& key) const {
    for (auto keys : {keys_.filled, keys_.unfilled}) {
        const auto found = std::ranges::find_if(keys, [&](BoundEvent event) { return key == KeyOf(event); });
        if (found != keys.end()) return &*found;
    }
    return nullptr;
}

bool BoundTableComponent::SetLuaCallback(const std::string& key, LuaFunctionRef function) {
    const BoundEvent* event = SlotNamed(key);
    if (!event) return false;
    slots_[static_cast<int>(*event)] = std::move(function);
    OnSlotsChanged();
    return true;
}

LuaFunctionRef BoundTableComponent::GetLuaCallback(const std::string& key) const {
    const BoundEvent* event = SlotNamed(key);
    return event ? Slot(*event) : nullptr;
}

void BoundTableComponent::ReleaseResources() {
    luaInstance_ = nullptr;
    slots_ = {};
}

void BoundTableComponent::OnDestroy() {
    Forward(BoundEvent::OnDestroy);
    for (BoundEvent event : keys_.clearedOnDestroy) slots_[static_cast<int>(event)] = nullptr;
    OnSlotsChanged();
}

}  // namespace corvane
