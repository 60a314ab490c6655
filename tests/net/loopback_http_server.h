#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"

namespace corvane {

/// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks, with a thread per connection and one
/// answer per connection. Its answers can misbehave on purpose: stall, end early, or go without a length.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        /// The value of a header, by name in any case; empty when it is missing.
        std::string Header(std::string_view name) const {
            for (const auto& [key, value] : headers) {
                if (ToLower(key) == ToLower(name)) return value;
            }
            return "";
        }
    };

    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;
        bool sendLength = true;               ///< Without, the end of the connection ends the body.
        size_t cutAfter = std::string::npos;  ///< Hangs up after this many bytes of the body.
        size_t stallAfter =
            std::string::npos;  ///< Sends nothing more after this many, until the server stops.
        /// Waits before the head, and before the bytes of the body at the offsets given, in milliseconds.
        int headDelayMs = 0;
        std::vector<std::pair<size_t, int>> pauses;
    };

    using Handler = std::function<Response(const Request&)>;

    /// `content` as a whole, or from the offset that a "bytes=N-" range asks for, when `honourRange`.
    static Response File(const std::string& content, const Request& request, bool honourRange = true) {
        const std::string range = request.Header("Range");
        if (!honourRange || !range.starts_with("bytes=")) return {.body = content};
        const size_t start = ParseNumber<size_t>(range.substr(6, range.find('-') - 6)).value_or(0);
        if (start >= content.size() && !content.empty()) return {.status = 416};
        return {.status = 206,
                .body = content.substr(std::min(start, content.size())),
                .headers = {"Content-Range: bytes " + std::to_string(start) + "-" +
                            std::to_string(content.size() - 1) + "/" + std::to_string(content.size())}};
    }

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 64) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            pipe2(wake_, O_CLOEXEC) != 0) {
            throw std::runtime_error("the loopback server cannot listen");
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;

    ~LoopbackHttpServer() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            for (const int connection : open_) shutdown(connection, SHUT_RDWR);
        }
        stopped_.notify_all();
        (void)!write(wake_[1], "x", 1);
        acceptor_.join();
        for (std::thread& thread : connections_) thread.join();
        close(listener_);
        close(wake_[0]);
        close(wake_[1]);
    }

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Request> Requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Accept() {
        for (;;) {
            pollfd waits[] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 || waits[1].revents) return;
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                close(connection);
                return;
            }
            open_.insert(connection);
            connections_.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(int connection) {
        Request request;
        if (ReadRequest(connection, request)) {
            {
                const std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            Answer(connection, handler_(request));
        }
        const std::lock_guard lock(mutex_);
        open_.erase(connection);
        close(connection);
    }

    static bool ReadRequest(int connection, Request& request) {
        std::string received;
        size_t end;
        while ((end = received.find("\r\n\r\n")) == received.npos) {
            if (!Receive(connection, received)) return false;
        }
        const std::vector<std::string_view> lines = Split(std::string_view(received).substr(0, end), '\n');
        const std::vector<std::string_view> words = Split(Trim(lines[0]), ' ');
        if (words.size() < 2) return false;
        request.method = words[0];
        request.target = words[1];
        for (size_t i = 1; i < lines.size(); ++i) {
            const size_t colon = lines[i].find(':');
            if (colon == lines[i].npos) continue;
            request.headers.emplace_back(Trim(lines[i].substr(0, colon)), Trim(lines[i].substr(colon + 1)));
        }
        const size_t length = ParseNumber<size_t>(request.Header("Content-Length")).value_or(0);
        request.body = received.substr(end + 4);
        while (request.body.size() < length) {
            if (!Receive(connection, request.body)) return false;
        }
        return true;
    }

    static bool Receive(int connection, std::string& into) {
        char buffer[16384];
        const ssize_t read = recv(connection, buffer, sizeof buffer, 0);
        if (read <= 0) return false;
        into.append(buffer, read);
        return true;
    }

    void Answer(int connection, const Response& response) {
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\nConnection: close\r\n";
        if (response.sendLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        for (const std::string& header : response.headers) head += header + "\r\n";
        head += "\r\n";
        if (!Pause(response.headDelayMs) || !Send(connection, head)) return;

        const size_t sent = std::min({response.body.size(), response.cutAfter, response.stallAfter});
        size_t from = 0;
        for (const auto& [offset, ms] : response.pauses) {
            if (offset > sent) break;
            if (!Send(connection, std::string_view(response.body).substr(from, offset - from)) || !Pause(ms))
                return;
            from = offset;
        }
        if (!Send(connection, std::string_view(response.body).substr(from, sent - from))) return;
        if (sent == response.stallAfter) {
            std::unique_lock lock(mutex_);
            stopped_.wait(lock, [this] { return stopping_; });
        }
    }

    /// False when the server stops meanwhile.
    bool Pause(int ms) {
        std::unique_lock lock(mutex_);
        return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    }

    static bool Send(int connection, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(sent);
        }
        return true;
    }

    Handler handler_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::set<int> open_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
};

}  // namespace corvane
