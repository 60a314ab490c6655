#pragma once

#include "app/options.h"

namespace corvane {

class Api;

/// Declares every type of the host, the first time that it is called.
Api& DeclareTypes();

/// One run of the host, from opening the package to an orderly end. There is at most one at a time.
class Game {
public:
    static constexpr double kHeadlessFrameTime = 1.0 / 60;

    /// Prepares everything that comes before the first scene.
    explicit Game(Options options);
    Game(const Game&) = delete;
    ~Game();

    /// Loads the launch scene, which starts the scripts.
    void Launch();
    /// Launches, and runs frames until the game quits. Gives the exit code.
    int Run();

    /// Makes `Run` quit in order. Safe in a signal handler.
    static void Interrupt();

private:
    void Prepare();

    Options options_;
};

}  // namespace corvane
