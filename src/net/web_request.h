#pragma once

#include <memory>
#include <vector>

#include "base/text.h"
#include "net/download_handler.h"

namespace corvane {

/// The engine's own HTTP request: the transfer runs on a worker, and its download handler receives the
/// body on the main thread, at the start of each frame. A worker that gets ahead of the handler waits, so
/// a slow handler holds only a few megabytes in flight.
class WebRequest : public Object {
public:
    static constexpr size_t kMaxInFlight = 4 << 20;

    explicit WebRequest(std::string url = "", std::string method = "GET");
    ~WebRequest() override;

    static Ref<WebRequest> Get(const std::string& url) { return New<WebRequest>(url); }

    void SetRequestHeader(const std::string& name, const std::string& value);
    /// Once per request.
    void SendWebRequest();
    /// Stops the transfer; the handler hears nothing more.
    void Abort();

    bool isDone() const { return done_; }
    int64_t responseCode() const { return responseCode_; }
    /// Empty unless the request failed.
    const std::string& error() const { return error_; }
    uint64_t downloadedBytes() const { return downloadedBytes_; }

    std::string url;
    std::string method;
    OptionalString uploadData;
    /// Seconds to wait for the server, each time; 0 waits for ever.
    int timeout = 0;
    Ref<DownloadHandler> downloadHandler;

private:
    struct Channel;
    enum class Event { Response, Data, Done };

    /// What the download handler raises ends the request with its message as the error.
    void Receive(Event event, const std::string& bytes, int64_t first, int64_t second);
    void Deliver(Event event, const std::string& bytes, int64_t first, int64_t second);
    void Finish(std::string error);

    std::vector<std::string> headers_;
    std::shared_ptr<Channel> channel_;
    bool sent_ = false;
    bool done_ = false;
    int64_t responseCode_ = 0;
    std::string error_;
    uint64_t downloadedBytes_ = 0;
};

}  // namespace corvane
