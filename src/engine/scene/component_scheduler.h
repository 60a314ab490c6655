#pragma once

#include <vector>

#include "engine/scene/scene_component.h"

namespace corvane {

class Method;

/// Raises the per-frame events of the running components, in the order in which they were enabled.
class ComponentScheduler {
public:
    /// For a component that has just been enabled. One that stops running drops out by itself.
    void Enlist(SceneComponent& component);
    void AddInvoke(SceneComponent& component, const std::string& method, float delay);
    void CancelInvokes(const SceneComponent& component);

    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();

private:
    using Components = std::vector<Ref<SceneComponent>>;

    struct DelayedInvoke {
        Ref<SceneComponent> component;
        const Method* method;
        float time;
    };

    void RunInvokes();
    static void Run(Components& list, SceneComponent::FrameEvent event, void (SceneComponent::*handler)());

    Components starting_;
    Components fixedUpdating_;
    Components updating_;
    Components lateUpdating_;
    std::vector<DelayedInvoke> invokes_;
};

}  // namespace corvane
