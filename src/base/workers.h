#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace corvane {

/// The background threads of the game. None outlives it.
class Workers {
public:
    /// Runs `job` on a new thread; what it throws is logged. The job must end promptly once its token asks
    /// it to, and may hold only copies and `MainThreadRelay`s. Any thread may call this.
    static void Start(std::function<void(std::stop_token)> job);

    /// Asks every job to stop and waits for them.
    static void StopAll();

    /// Sleeps on a worker; false when it was asked to stop instead.
    static bool Sleep(const std::stop_token& stop, std::chrono::steady_clock::duration time);
};

}  // namespace corvane
