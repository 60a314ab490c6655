#include "base/dispatcher.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/global.h"
#include "base/log.h"

namespace corvane {

struct MainThreadDispatcher::Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    bool closed = false;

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
        queue->pinned.clear();
    }

    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
};

MainThreadDispatcher MainThreadDispatcher::Current() {
    return MainThreadDispatcher(Global<Owner>().queue);
}

void MainThreadDispatcher::Post(std::function<void()> task) const {
    const std::lock_guard lock(queue_->mutex);
    if (!queue_->closed) queue_->tasks.push_back(std::move(task));
}

void MainThreadDispatcher::RunPosted() const {
    std::vector<std::function<void()>> tasks;
    {
        const std::lock_guard lock(queue_->mutex);
        tasks.swap(queue_->tasks);
    }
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
