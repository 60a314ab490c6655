#pragma once

#include "base/signal.h"

namespace corvane {

/// The order of a frame: posted results, input, start events, fixed steps, update, animation, late update,
/// rendering, deferred destruction, and last a pending scene load.
class FrameLoop {
public:
    enum class Phase {
        WindowEvents,  ///< The window feeds `Input`.
        Input,         ///< This frame's input is known.
        FixedStep,     ///< After the components' `FixedUpdate`, once for each step.
        Animation,
        Rendering,
        Count,
    };

    /// Where the engine's systems join the frame. A system usually connects when its `Global` is made, so
    /// that it costs nothing until something uses it.
    static Signal<>& On(Phase phase);

    static void RunFrame(double realSeconds);
};

}  // namespace corvane
