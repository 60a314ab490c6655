#include "host/lua_behaviour.h"

#include <algorithm>
#include <array>

#include "engine/physics/physics.h"
#include "engine/scene/time.h"

namespace corvane {
namespace {

using enum BoundEvent;

/// The events declared from `First` up to `End`, in their order.
template <BoundEvent First, BoundEvent End>
constexpr auto kRange = [] {
    std::array<BoundEvent, static_cast<int>(End) - static_cast<int>(First)> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<BoundEvent>(static_cast<int>(First) + i);
    return keys;
}();

constexpr auto kMainKeys = kRange<Awake, OnAnimatorIK>;
constexpr auto kFullKeys = kRange<Awake, OnPostRender>;
constexpr auto kRenderKeys = kRange<OnPostRender, BoundEvent::Count>;
constexpr BoundEvent kCut1Keys[] = {Awake, Start, OnDestroy};

/// The main keys but the three per-frame ones.
constexpr auto kCut2Keys = [] {
    std::array<BoundEvent, kMainKeys.size() - 3> keys{};
    size_t count = 0;
    for (BoundEvent event : kMainKeys) {
        if (event != Update && event != FixedUpdate && event != LateUpdate) keys[count++] = event;
    }
    return keys;
}();

constexpr BoundEvent kPhysicsKeys[] = {
    OnCollisionEnter, OnCollisionEnter2D, OnCollisionExit, OnCollisionExit2D,
    OnCollisionStay,  OnCollisionStay2D,  OnTriggerEnter,  OnTriggerEnter2D,
    OnTriggerExit,    OnTriggerExit2D,    OnTriggerStay,   OnTriggerStay2D,
};

constexpr BoundEvent kClearedWithUpdate[] = {OnDestroy, Update, Start};
constexpr BoundEvent kCleared[] = {OnDestroy, Start};

const BoundKeys kBehaviour{kMainKeys, {}, kClearedWithUpdate};
const BoundKeys kFullBehaviour{kFullKeys, kRenderKeys, kClearedWithUpdate, true};
const BoundKeys kCut1{kCut1Keys, {}, kCleared};
const BoundKeys kCut2{kCut2Keys, {}, kCleared};

}  // namespace

LuaBehaviour::LuaBehaviour() : BoundTableComponent(kBehaviour) {}

void LuaBehaviour::Update() {
    Throttled(BoundEvent::Update, updateInterval, lastUpdateTime);
}

void LuaBehaviour::LateUpdate() {
    Throttled(BoundEvent::LateUpdate, lateUpdateInterval, lastLateUpdateTime);
}

// The time is taken before the call, so that a failing function is not retried until the interval passes.
// An interval or a last time that is not a number is never reached.
void LuaBehaviour::Throttled(BoundEvent event, float interval, float& last) {
    if ((!bound() && !keys().perFrameWithoutTable) || !Slot(event)) return;
    const float now = Time::time();
    if (!(now - last >= interval)) return;
    last = now;
    const LuaFunctionRef function = Slot(event);
    function.Call(this);
}

LuaFullBehaviour::LuaFullBehaviour() : LuaBehaviour(kFullBehaviour) {}

void LuaFullBehaviour::OnEnable() {
    LuaBehaviour::OnEnable();
    UpdateListening();
}

void LuaFullBehaviour::OnDisable() {
    LuaBehaviour::OnDisable();
    UpdateListening();
}

void LuaFullBehaviour::OnSlotsChanged() {
    UpdateListening();
}

void LuaFullBehaviour::UpdateListening() {
    const bool wanted = isActiveAndEnabled() && std::ranges::any_of(kPhysicsKeys, [this](BoundEvent event) {
                            return !Slot(event).empty();
                        });
    if (wanted == static_cast<bool>(listening_)) return;
    listening_ = wanted ? Physics::ListenForOverlaps() : nullptr;
}

LuaBehaviourCut1::LuaBehaviourCut1() : BoundTableComponent(kCut1) {}

LuaBehaviourCut2::LuaBehaviourCut2() : BoundTableComponent(kCut2) {}

}  // namespace corvane
