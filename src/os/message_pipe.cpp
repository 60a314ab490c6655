/*
 * Connects to a local packet socket and passes whole messages over it. `Connect` retries until a
 * server accepts, `Receive` then waits for one message at a time, and `Send` may run on another
 * thread meanwhile. The two threads meet in the atomics `socket_` and `connected_`. A failure on
 * either side goes through `Break`, which ends the connection but leaves the descriptor open until
 * the destructor.
 */
#include "os/message_pipe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/error.h"
#include "base/files.h"
#include "base/workers.h"
#include "os/wait.h"

namespace corvane::os {

MessagePipe::MessagePipe(std::string name) : path_(PathOf(name)) {
    // The explicit length 2 keeps the zero byte in the set of refused characters; a zero byte in
    // the name would cut the socket path short.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != name.npos) {
        throw Error("'" + name + "' is no name for a pipe");
    }
    // An equal length is refused too, because the path needs room for its closing zero.
    if (path_.size() >= sizeof(sockaddr_un::sun_path)) throw Error("the pipe's path is too long: " + path_);
}

MessagePipe::~MessagePipe() {
    if (const int fd = socket_; fd >= 0) close(fd);
}

std::string MessagePipe::PathOf(std::string_view name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    const std::string folder =
        runtime && *runtime ? runtime : std::filesystem::temp_directory_path(ignored).string();
    return JoinPath(folder.empty() ? "/tmp" : folder, name);
}

MessagePipe::Connection MessagePipe::Connect(std::chrono::milliseconds timeout, const std::stop_token& stop) {
    using namespace std::chrono_literals;
    sockaddr_un address{.sun_family = AF_UNIX};
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd < 0) throw SystemError("cannot make a socket for " + path_);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ucred peer{};
            socklen_t size = sizeof peer;
            // A peer whose credentials cannot be read counts as foreign.
            if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
                close(fd);
                return Connection::ForeignServer;
            }
            // The descriptor is stored before the flag, so a sender that sees `connected_` set
            // finds the socket in place.
            socket_ = fd;
            connected_ = true;
            return Connection::Made;
        }
        // The deadline is checked after an attempt, so a timeout of 0 still tries once.
        close(fd);
        // Until the server listens, its socket is missing or refuses.
        if (std::chrono::steady_clock::now() >= deadline) return Connection::TimedOut;
        if (!Workers::Sleep(stop, 20ms)) return Connection::Stopped;
    }
}

std::optional<std::string> MessagePipe::Receive(const std::stop_token& stop) {
    const int fd = socket_;
    while (connected_) {
        const WaitResult wait = WaitForInput(fd, stop);
        // A stop leaves the connection up, so `Receive` can be called again.
        if (wait.stopped) return std::nullopt;
        // With MSG_TRUNC the length is that of the whole message, however small the buffer.
        const ssize_t length = recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (length < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // Length 0 means the end only together with a hangup; otherwise it is an empty message,
        // which is taken off the queue below and skipped. A message still waiting at a hangup has
        // a length above 0 and is returned first.
        if (length < 0 || (length == 0 && (wait.events & (POLLHUP | POLLRDHUP)))) break;
        std::string message(length, '\0');
        if (recv(fd, message.data(), message.size(), MSG_DONTWAIT) != length) break;
        if (length > 0) return message;
    }
    Break();
    return std::nullopt;
}

MessagePipe::Sending MessagePipe::Send(std::string_view message) {
    if (!connected_) return Sending::NotConnected;
    // MSG_NOSIGNAL turns a broken connection into EPIPE; a SIGPIPE would end the process by
    // default.
    if (send(socket_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
        static_cast<ssize_t>(message.size())) {
        return Sending::Sent;
    }
    if (errno == EMSGSIZE) return Sending::TooLong;
    if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN) {
        Break();
        return Sending::NotConnected;
    }
    // Other errors, such as EAGAIN from a full queue, keep the connection.
    return Sending::NotRead;
}

void MessagePipe::Break() {
    connected_ = false;
    // Shutting down wakes a `Receive` that waits in poll. Closing here instead would let the
    // system reuse the number while the other thread still holds it.
    if (const int fd = socket_; fd >= 0) shutdown(fd, SHUT_RDWR);
}

}  // namespace corvane::os
