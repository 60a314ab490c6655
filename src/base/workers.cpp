#include "base/workers.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "base/log.h"

namespace corvane {
namespace {

struct Worker {
    std::atomic<bool> finished = false;
    std::jthread thread;
};

std::mutex mutex;
std::list<Worker> workers;

}  // namespace

void Workers::Start(std::function<void(std::stop_token)> job) {
    const std::lock_guard lock(mutex);
    workers.remove_if([](const Worker& worker) { return worker.finished.load(); });

    std::list<Worker> added(1);
    Worker& worker = added.front();
    worker.thread = std::jthread([&worker, job = std::move(job)](std::stop_token stop) {
        LogFailure([&] { job(stop); });
        worker.finished = true;
    });
    workers.splice(workers.end(), added);
}

void Workers::StopAll() {
    // A job may start another while it winds down.
    for (;;) {
        std::list<Worker> stopping;
        {
            const std::lock_guard lock(mutex);
            stopping.swap(workers);
        }
        if (stopping.empty()) return;
        for (Worker& worker : stopping) worker.thread.request_stop();
    }
}

bool Workers::Sleep(const std::stop_token& stop, std::chrono::steady_clock::duration time) {
    std::mutex unshared;
    std::unique_lock lock(unshared);
    std::condition_variable_any().wait_for(lock, stop, time, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace corvane
