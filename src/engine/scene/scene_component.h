#pragma once

#include "engine/scene/engine_object.h"

namespace corvane {

class SceneObject;
class Transform;

/// Behaviour or data on a `SceneObject`. A constructor cannot use the object yet; `Awake` can.
///
/// What an event handler throws is logged, and ends only that handler.
class SceneComponent : public EngineObject {
public:
    SceneObject& sceneObject() const { return *sceneObject_; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    /// Calls the declared method of that name after `delay` seconds of game time, unless destroyed by then.
    void Invoke(const std::string& method, float delay);
    void CancelInvoke();

    void DestroyImmediate() override;

    /// Once, when the object is first active, enabled or not.
    virtual void Awake() {}
    /// These two alternate, and the last is always `OnDisable`.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first per-frame event.
    virtual void Start() {}
    /// Only after an `Awake`. The component still counts as alive.
    virtual void OnDestroy() {}

    // Only after an `Awake`, on active objects.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnTransformChildrenChanged() {}
    /// Also when an ancestor gets another parent.
    virtual void OnTransformParentChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class ComponentScheduler;
    friend class SceneManager;
    friend class SceneObject;

    enum FrameEvent : unsigned char { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameEvents = 7 };

    // The per-frame events. A component that does not override one leaves its list on the first call.
    virtual void FixedUpdate() { handled_ &= ~kFixedUpdate; }
    virtual void Update() { handled_ &= ~kUpdate; }
    virtual void LateUpdate() { handled_ &= ~kLateUpdate; }

    /// Raises whichever of `Awake`, `OnEnable` and `OnDisable` are due.
    void RaiseLifecycle();

    bool enabled_ = true;
    bool awake_ = false;
    bool running_ = false;  // Between OnEnable and OnDisable.
    bool started_ = false;
    bool dying_ = false;
    unsigned char handled_ = kAllFrameEvents;
    unsigned char listed_ = 0;
    Ref<SceneObject> sceneObject_;
};

}  // namespace corvane
