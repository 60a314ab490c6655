#include "base/dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/global.h"
#include "base/log.h"

namespace corvane {

namespace {

/// How many tasks may wait for a frame before a paced post waits for room, and how long it waits at most.
/// Threads that post faster than frames run tasks are held to the frames' pace, so that the queue neither
/// grows without end nor keeps a frame busy for seconds; the bounded wait keeps a poster that holds what a
/// task needs from stalling the game for more than a moment.
constexpr size_t kBacklog = 4096;
constexpr auto kLongestWait = std::chrono::milliseconds(50);

}  // namespace

struct MainThreadDispatcher::Queue {
    std::mutex mutex;
    std::condition_variable room;
    std::vector<std::function<void()>> tasks;
    bool closed = false;
    const std::thread::id mainThread = std::this_thread::get_id();  // Which empties it, and never waits.

    void Add(std::function<void()> task, bool paced) {
        std::unique_lock lock(mutex);
        if (paced && std::this_thread::get_id() != mainThread) {
            room.wait_for(lock, kLongestWait, [&] { return closed || tasks.size() < kBacklog; });
        }
        if (!closed) tasks.push_back(std::move(task));
    }

    std::unordered_map<void*, std::shared_ptr<void>> pinned;  // Main thread only.
};

struct MainThreadDispatcher::Owner {
    ~Owner() {
        std::vector<std::function<void()>> dropped;
        {
            const std::lock_guard lock(queue->mutex);
            queue->closed = true;
            dropped.swap(queue->tasks);
        }
        queue->room.notify_all();
        queue->pinned.clear();
    }

    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
};

MainThreadDispatcher MainThreadDispatcher::Current() {
    return MainThreadDispatcher(Global<Owner>().queue);
}

void MainThreadDispatcher::Post(std::function<void()> task) const {
    queue_->Add(std::move(task), false);
}

void MainThreadDispatcher::PostPaced(std::function<void()> task) const {
    queue_->Add(std::move(task), true);
}

void MainThreadDispatcher::RunPosted() const {
    std::vector<std::function<void()>> tasks;
    {
        const std::lock_guard lock(queue_->mutex);
        tasks.swap(queue_->tasks);
    }
    queue_->room.notify_all();
    for (const auto& task : tasks) LogFailure(task);
}

std::shared_ptr<void> MainThreadDispatcher::Pin(std::shared_ptr<void> object) const {
    void* address = object.get();
    queue_->pinned[address] = std::move(object);
    // The release queues up behind every task that was posted while the pin was held.
    return {address, [self = *this](void* released) {
                self.Post([queue = self.queue_.get(), released] { queue->pinned.erase(released); });
            }};
}

}  // namespace corvane
