#include "net/web_request.h"

#include "base/math.h"

#include <fmt/core.h>

#include <condition_variable>
#include <mutex>

#include "base/dispatcher.h"
#include "base/log.h"
#include "base/workers.h"
#include "net/http_transfer.h"

namespace corvane {

/// What the worker and the main thread share.
struct WebRequest::Channel {
    std::mutex mutex;
    std::condition_variable_any drained;
    size_t inFlight = 0;
    bool cancelled = false;

    void Drained(size_t bytes) {
        {
            const std::lock_guard lock(mutex);
            inFlight -= bytes;
        }
        drained.notify_all();
    }

    void Cancel() {
        {
            const std::lock_guard lock(mutex);
            cancelled = true;
        }
        drained.notify_all();
    }

    /// False once the transfer is to stop.
    bool Reserve(size_t bytes, const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        drained.wait(lock, stop, [&] { return cancelled || inFlight < kMaxInFlight; });
        if (cancelled || stop.stop_requested()) return false;
        inFlight += bytes;
        return true;
    }
};

WebRequest::WebRequest(std::string url, std::string method)
    : url(std::move(url)), method(std::move(method)) {}

WebRequest::~WebRequest() {
    if (channel_) channel_->Cancel();
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) throw Error("WebRequest.SetRequestHeader: the request has been sent");
    headers_.push_back(name + ": " + value);
}

void WebRequest::SendWebRequest() {
    if (sent_) throw Error("WebRequest.SendWebRequest: the request has been sent already");
    sent_ = true;
    channel_ = std::make_shared<Channel>();

    const MainThreadRelay<Event, std::string, int64_t, int64_t> relay(
        [self = Ref<WebRequest>(this)](Event event, const std::string& bytes, int64_t first, int64_t second) {
            self->Receive(event, bytes, first, second);
        });
    HttpTransfer::Request request{
        .url = url,
        .method = method,
        .body = uploadData,
        .headers = headers_,
        // Seconds beyond what an int counts in milliseconds saturate.
        .timeoutMs = timeout > 0 ? SaturatingCast(timeout * 1000.0) : 24 * 3600 * 1000};
    Workers::Start([relay, request = std::move(request), channel = channel_](std::stop_token stop) {
        HttpTransfer transfer;
        transfer.onResponse = [&](const HttpTransfer::Response& response) {
            relay(Event::Response, "", response.status, response.contentLength);
            return true;
        };
        transfer.onData = [&](std::string_view piece) {
            if (!channel->Reserve(piece.size(), stop)) return false;
            relay(Event::Data, std::string(piece), 0, 0);
            return true;
        };
        const HttpTransfer::Outcome outcome = transfer.Perform(request, stop);
        const bool failed =
            outcome == HttpTransfer::Outcome::TimedOut || outcome == HttpTransfer::Outcome::Failed;
        relay(Event::Done, failed ? transfer.message() : "", 0, 0);
    });
}

void WebRequest::Abort() {
    if (done_) return;
    if (channel_) channel_->Cancel();
    Finish("Request aborted");
}

void WebRequest::Finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
}

void WebRequest::Receive(Event event, const std::string& bytes, int64_t first, int64_t second) {
    if (event == Event::Data) channel_->Drained(bytes.size());
    if (done_) return;
    try {
        Deliver(event, bytes, first, second);
    } catch (const std::exception& error) {
        // The handler has lost the rest: the transfer ends, as a failure that says why.
        Log::Error(MessageAndTrace(error));
        channel_->Cancel();
        Finish(error.what());
    }
}

void WebRequest::Deliver(Event event, const std::string& bytes, int64_t first, int64_t second) {
    // Held, as its script may let go of it while it runs.
    const Ref<DownloadHandler> handler = Alive(downloadHandler.get()) ? downloadHandler : nullptr;
    switch (event) {
        case Event::Response:
            responseCode_ = first;
            if (handler && second >= 0) handler->ReceiveContentLengthHeader(second);
            return;
        case Event::Data:
            for (size_t done = 0; done < bytes.size() && !done_;) {
                if (!handler) {
                    downloadedBytes_ += bytes.size();
                    return;
                }
                std::string& buffer = handler->buffer();
                const size_t count = std::min(buffer.size(), bytes.size() - done);
                bytes.copy(buffer.data(), count, done);
                done += count;
                downloadedBytes_ += count;
                if (!handler->ReceiveData(buffer, static_cast<int>(count))) Abort();
            }
            return;
        case Event::Done:
            if (!bytes.empty()) return Finish(bytes);
            Finish("");
            if (handler) handler->CompleteContent();
            return;
    }
}

}  // namespace corvane
