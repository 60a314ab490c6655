#pragma once

#include <functional>
#include <memory>

namespace corvane {

/// The way back to the main thread. Copies share one queue and may be used from any thread.
class MainThreadDispatcher {
public:
    /// The dispatcher of the running game. Main thread only.
    static MainThreadDispatcher Current();

    /// Queues `task` for the start of the next frame; once the game has ended it is dropped.
    void Post(std::function<void()> task) const;
    /// The same for a thread that the game does not control, which may post faster than frames run tasks:
    /// when thousands already wait, it waits a moment for room first.
    void PostPaced(std::function<void()> task) const;
    /// Runs what has been posted so far, in order. A task's failure is logged.
    void RunPosted() const;

    /// Keeps `object` on the main thread for as long as a copy of the result lives on any thread. Only
    /// posted tasks may look at it. Main thread only.
    std::shared_ptr<void> Pin(std::shared_ptr<void> object) const;

private:
    struct Queue;
    struct Owner;

    explicit MainThreadDispatcher(std::shared_ptr<Queue> queue) : queue_(std::move(queue)) {}

    std::shared_ptr<Queue> queue_;
};

/// A main-thread callback that a worker may copy, call and drop.
///
/// Each call posts copies of its arguments. The callback itself, and with it any script handle that it
/// holds, never leaves the main thread.
template <class... Args>
class MainThreadRelay {
public:
    using Target = std::function<void(const Args&...)>;

    /// Main thread only.
    explicit MainThreadRelay(Target target)
        : dispatcher_(MainThreadDispatcher::Current()),
          target_(dispatcher_.Pin(std::make_shared<Target>(std::move(target)))) {}

    void operator()(const Args&... args) const {
        dispatcher_.Post([target = static_cast<Target*>(target_.get()), args...] { (*target)(args...); });
    }

private:
    MainThreadDispatcher dispatcher_;
    std::shared_ptr<void> target_;
};

}  // namespace corvane
