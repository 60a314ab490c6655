/*
 * Calls the start, frame and delayed methods of components. An enabled component waits in
 * `starting_` until `RunStarts` moves it to the lists of the events it handles. Failures in
 * handlers are caught one by one, so the rest of a list still runs.
 */
#include "engine/scene/component_scheduler.h"

#include "base/log.h"
#include "engine/scene/time.h"
#include "script/type_info.h"

namespace corvane {

void ComponentScheduler::Enlist(SceneComponent& component) {
    if (!component.started_) return starting_.push_back(&component);

    // `listed_` has a bit for each list the component is already in. One that is disabled and
    // enabled again before its list is next run is therefore not added twice.
    const unsigned missing = component.handled_ & ~component.listed_;
    if (missing & SceneComponent::kFixedUpdate) fixedUpdating_.emplace_back(&component);
    if (missing & SceneComponent::kUpdate) updating_.emplace_back(&component);
    if (missing & SceneComponent::kLateUpdate) lateUpdating_.emplace_back(&component);
    component.listed_ |= missing;
}

void ComponentScheduler::AddInvoke(SceneComponent& component, const std::string& method, float delay) {
    const Method* found = component.type().FindMethod(method);
    if (!found) throw Error(component.type().name + " has no method '" + method + "' to invoke");
    invokes_.push_back({&component, found, Time::time() + delay});
}

void ComponentScheduler::CancelInvokes(const SceneComponent& component) {
    for (DelayedInvoke& invoke : invokes_) {
        // The entry is only emptied, because a method called by `RunInvokes` may cancel while that
        // loop is going through the list by index.
        if (invoke.component == &component) invoke.component = nullptr;
    }
}

void ComponentScheduler::RunStarts() {
    while (!starting_.empty()) {
        for (const auto& component : std::exchange(starting_, {})) {
            // A component that was disabled meanwhile keeps `started_` false, so enabling it later
            // enlists it for a start again. A second entry for a started one is skipped.
            if (!component->running_ || std::exchange(component->started_, true)) continue;
            Enlist(*component);
            LogFailure([&] { component->Start(); });
        }
    }
}

void ComponentScheduler::RunFixedUpdates() {
    Run(fixedUpdating_, SceneComponent::kFixedUpdate, &SceneComponent::FixedUpdate);
}

void ComponentScheduler::RunUpdates() {
    Run(updating_, SceneComponent::kUpdate, &SceneComponent::Update);
    RunInvokes();
}

void ComponentScheduler::RunLateUpdates() {
    Run(lateUpdating_, SceneComponent::kLateUpdate, &SceneComponent::LateUpdate);
}

void ComponentScheduler::RunInvokes() {
    for (size_t i = 0, count = invokes_.size(); i < count; ++i) {
        if (!Alive(invokes_[i].component) || invokes_[i].time > Time::time()) continue;
        // Emptying the entry before the call means it cannot fire twice, and the local reference
        // keeps the component alive meanwhile.
        const Ref<SceneComponent> component = std::exchange(invokes_[i].component, nullptr);
        LogFailure([&] { invokes_[i].method->Call({Value::OfObject(component)}); });
    }
    std::erase_if(invokes_, [](const DelayedInvoke& invoke) { return !Alive(invoke.component); });
}

// Handlers may append to the list, and so it is walked by index; those that they add wait a frame.
void ComponentScheduler::Run(Components& list, SceneComponent::FrameEvent event,
                             void (SceneComponent::*handler)()) {
    bool dropped = false;
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        SceneComponent& component = *list[i];
        if (component.running_) LogFailure([&] { (component.*handler)(); });
        if (component.running_ && (component.handled_ & event)) continue;
        // Clearing the bit lets `Enlist` add the component again. The slot is set to null so that
        // later indices stay valid, and the list is compacted after the loop.
        component.listed_ &= ~event;
        list[i] = nullptr;
        dropped = true;
    }
    if (dropped) std::erase(list, Ref<SceneComponent>());
}

}  // namespace corvane
