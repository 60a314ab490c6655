#pragma once

#include <cstdint>

namespace corvane {

/// The clocks of the game, in seconds. Game time is real time scaled by `timeScale`.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    /// Game time at the start of this frame.
    static float time();
    /// Game time since the last frame; within a fixed step, the step.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    /// By the wall clock, also within a frame.
    static float realtimeSinceStartup();
    static int64_t frameCount();

    static float timeScale();
    /// From 0 to 100.
    static void SetTimeScale(float scale);

private:
    friend class FrameLoop;

    static void BeginFrame(double realSeconds);
    /// Enters the next fixed step if one is due; else leaves the last.
    static bool NextFixedStep();
};

}  // namespace corvane
