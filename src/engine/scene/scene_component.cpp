/*
 * Drives a component through its life cycle. `SetEnabled` and `DestroyImmediate` change flags, and
 * `RaiseLifecycle` compares them with what was last raised and calls the handlers that are due, so
 * it can be called repeatedly without repeating an event.
 */
#include "engine/scene/scene_component.h"

#include "base/global.h"
#include "engine/scene/component_scheduler.h"
#include "engine/scene/scene_object.h"

namespace corvane {

Transform& SceneComponent::transform() const {
    return sceneObject_->transform();
}

const std::string& SceneComponent::name() const {
    return sceneObject_->name();
}

void SceneComponent::SetName(std::string name) {
    sceneObject_->SetName(std::move(name));
}

void SceneComponent::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (awake_) RaiseLifecycle();
}

bool SceneComponent::isActiveAndEnabled() const {
    return enabled_ && !dying_ && sceneObject_->activeInHierarchy();
}

void SceneComponent::Invoke(const std::string& method, float delay) {
    Global<ComponentScheduler>().AddInvoke(*this, method, delay);
}

void SceneComponent::CancelInvoke() {
    Global<ComponentScheduler>().CancelInvokes(*this);
}

void SceneComponent::RaiseLifecycle() {
    if (!awake_ && !dying_ && sceneObject_->activeInHierarchy()) {
        awake_ = true;
        LogFailure([this] { Awake(); });
    }
    const bool running = awake_ && isActiveAndEnabled();
    if (running == running_) return;
    // Set before the handler runs, so that a nested call, such as `SetEnabled` from `OnEnable`,
    // sees the new state.
    running_ = running;
    if (running) Global<ComponentScheduler>().Enlist(*this);
    LogFailure([&] { running ? OnEnable() : OnDisable(); });
}

void SceneComponent::DestroyImmediate() {
    if (std::exchange(dying_, true)) return;
    const Ref<SceneComponent> self = this;
    // `dying_` now makes `isActiveAndEnabled` false, so this raises `OnDisable` if it is due, and
    // never a first `Awake`.
    RaiseLifecycle();
    if (awake_) LogFailure([this] { OnDestroy(); });
    Bury();
    std::erase(sceneObject_->components_, self);
}

}  // namespace corvane
