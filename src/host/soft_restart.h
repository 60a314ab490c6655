#pragma once

namespace corvane {

/// Tears the game down to the launch scene without ending the process. What was started before it ends
/// quietly: bundles loads, timers and handles of the old environment call nothing afterwards.
///
/// It keeps the sprite cache, the native callback registry and the command-line data.
class SoftRestart {
public:
    static constexpr float kDelay = 0.2f;

    /// Runs `Run` 0.2 s of game time later, on the global timer. Each call schedules one run.
    static void vmRestart();
    /// Destroys the scene's roots, except those that carry the interface's event system, and the global
    /// timer; unloads every bundle; disposes the environment; and reloads the launch scene.
    static void Run();
};

}  // namespace corvane
