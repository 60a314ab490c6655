#include <fmt/core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/dispatcher.h"
#include "base/workers.h"
#include "net/http_request.h"
#include "net/http_util.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

/// One retry, shared by its timer, its requests and, through the relay, the main thread.
struct Retry {
    Retry(std::vector<std::string> addresses, int requestTimeout,
          MainThreadRelay<std::string, std::string> report)
        : urls(std::move(addresses)), timeout(requestTimeout), relay(std::move(report)) {}

    /// At most three requests of one retry are in flight.
    bool TakeSlot() {
        int count = inFlight.load();
        do {
            if (count > 2) return false;
        } while (!inFlight.compare_exchange_weak(count, count + 1));
        return true;
    }

    /// Whatever the request reported, also nothing, it frees its slot and moves on to the next address.
    void Finished() {
        inFlight.fetch_sub(1);
        int index = urlIndex.load();
        while (!urlIndex.compare_exchange_weak(index, (index + 1) % static_cast<int>(urls.size()))) {
        }
    }

    /// False when they had stopped already.
    bool StopTimers() {
        {
            const std::lock_guard lock(mutex);
            if (timersStopped) return false;
            timersStopped = true;
        }
        wake.notify_all();
        return true;
    }

    void Request(const std::stop_token& stop) {
        const std::string url = urls[urlIndex.load()];
        const std::optional<RequestEvent> event =
            ExchangeRequest(url, std::nullopt, "GET", timeout, "application/x-www-form-urlencoded", stop);
        Finished();
        if (!event || stop.stop_requested()) return;
        if (event->name == "succ") {
            StopTimers();
            if (succCount.fetch_add(1) == 0) relay(event->name, event->text);
        } else if (event->name == "timeout") {
            relay("oneTimeout", "");
        } else {
            relay(event->name, event->text);
        }
    }

    const std::vector<std::string> urls;
    const int timeout;
    const MainThreadRelay<std::string, std::string> relay;

    std::atomic<int> inFlight = 0;
    std::atomic<int> urlIndex = 0;
    std::atomic<int> succCount = 0;

    std::mutex mutex;
    std::condition_variable_any wake;
    bool timersStopped = false;  // Under the mutex.
};

/// Plays both timers: a tick every interval, and the end of the wait.
void RunTimers(const std::shared_ptr<Retry>& retry, std::chrono::milliseconds interval,
               std::chrono::milliseconds maxWait, const std::stop_token& stop) {
    const Clock::time_point deadline = Clock::now() + maxWait;
    Clock::time_point tick = Clock::now() + interval;
    std::unique_lock lock(retry->mutex);
    for (;;) {
        retry->wake.wait_until(lock, stop, std::min(tick, deadline), [&] { return retry->timersStopped; });
        if (stop.stop_requested() || retry->timersStopped) return;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            retry->timersStopped = true;
            lock.unlock();
            retry->relay("allTimeout", "");
            return;
        }
        if (now < tick) continue;
        tick += interval;
        if (retry->TakeSlot()) {
            Workers::Start([retry](std::stop_token requestStop) { retry->Request(requestStop); });
        }
    }
}

}  // namespace

std::string HttpUtil::RepeatRequestInfoUntilSucc(const std::optional<std::vector<std::string>>& urls,
                                                 int intervalMillSec, int,
                                                 const HttpRequestCallback& callback, int timeout,
                                                 int maxWaitTime) {
    // Once "allTimeout" is delivered, later reports are dropped. Main thread only.
    const auto allStop = std::make_shared<bool>(false);
    MainThreadRelay<std::string, std::string> relay(
        [callback, allStop](const std::string& event, const std::string& text) {
            if (*allStop) return;
            if (event == "allTimeout") *allStop = true;
            if (callback) callback(event, text);
        });
    if (!urls || urls->empty()) {
        relay("fail", "urls invalid");
        return "";
    }
    if (intervalMillSec <= 0 || maxWaitTime <= 0) {
        throw Error(
            fmt::format("HttpUtil.RepeatRequestInfoUntilSucc: the interval ({}) and the longest wait ({}) "
                        "must be positive",
                        intervalMillSec, maxWaitTime));
    }
    const auto retry = std::make_shared<Retry>(*urls, timeout, std::move(relay));
    Workers::Start([retry, interval = std::chrono::milliseconds(intervalMillSec),
                    maxWait = std::chrono::milliseconds(maxWaitTime)](std::stop_token stop) {
        RunTimers(retry, interval, maxWait, stop);
    });
    return "";
}

}  // namespace corvane
