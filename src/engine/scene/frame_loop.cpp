/*
 * Runs one frame as a fixed sequence in which the components' own events alternate with signals
 * that other systems connect to through `On`. The signals live in one global `Phases`, an array
 * indexed by phase, so `Count` must stay last in the enum.
 */
#include "engine/scene/frame_loop.h"

#include "base/dispatcher.h"
#include "base/global.h"
#include "engine/scene/component_scheduler.h"
#include "engine/scene/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/time.h"

namespace corvane {
namespace {

struct Phases {
    Signal<> signals[static_cast<int>(FrameLoop::Phase::Count)];
};

}  // namespace

Signal<>& FrameLoop::On(Phase phase) {
    return Global<Phases>().signals[static_cast<int>(phase)];
}

void FrameLoop::RunFrame(double realSeconds) {
    ComponentScheduler& components = Global<ComponentScheduler>();
    Time::BeginFrame(realSeconds);
    MainThreadDispatcher::Current().RunPosted();

    On(Phase::WindowEvents).Emit();
    // Takes what the window handlers have just pushed; later pushes wait a frame.
    Input::BeginFrame();
    On(Phase::Input).Emit();

    components.RunStarts();
    while (Time::NextFixedStep()) {
        components.RunFixedUpdates();
        On(Phase::FixedStep).Emit();
    }
    components.RunUpdates();
    On(Phase::Animation).Emit();
    components.RunLateUpdates();
    On(Phase::Rendering).Emit();

    EngineObject::FinishDestruction();
    LogFailure(SceneManager::LoadPendingScene);
}

}  // namespace corvane
