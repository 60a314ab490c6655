#pragma once

#include "engine/scene/scene_object.h"
#include "host/bound_table.h"

namespace corvane {

/// The bound-table component with the per-frame events, each call of "Update" and "LateUpdate" throttled by
/// an interval of game time.
class LuaBehaviour : public BoundTableComponent {
public:
    LuaBehaviour();

    LuaBehaviour& GetNativeBehavior() { return *this; }

    // Public so that scripts can raise them; they then throttle as when the engine does.
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override { Forward(BoundEvent::FixedUpdate); }

    float updateInterval = 0.1f;
    float lastUpdateTime = 0;
    float lateUpdateInterval = 10.0f;
    float lastLateUpdateTime = 0;

protected:
    explicit LuaBehaviour(const BoundKeys& keys) : BoundTableComponent(keys) {}

private:
    void Throttled(BoundEvent event, float interval, float& last);
};

/// `LuaBehaviour` with the animator, physics, particle, editor and network events too. Its "Update" and
/// "LateUpdate" run whenever their slots are filled, bound or not.
///
/// It listens for overlaps only while one of its collision or trigger slots is filled and it is enabled, so
/// that colliders cost nothing otherwise.
class LuaFullBehaviour : public LuaBehaviour {
public:
    LuaFullBehaviour();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSlotsChanged() override;
    void UpdateListening();

    Ref<RefCounted> listening_;
};

/// Forwards only "Awake", "Start" and "OnDestroy".
class LuaBehaviourCut1 : public BoundTableComponent {
public:
    LuaBehaviourCut1();
};

/// Forwards the events of `LuaBehaviour` but the three per-frame ones.
class LuaBehaviourCut2 : public BoundTableComponent {
public:
    LuaBehaviourCut2();
};

/// A name and an object, for scripts; the host never reads it.
class Injection : public Object {
public:
    std::string name;
    Ref<SceneObject> value;
};

}  // namespace corvane
