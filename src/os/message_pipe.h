#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace corvane::os {

/// The client end of a named message pipe on this machine: on Linux a SOCK_SEQPACKET socket of that name in
/// $XDG_RUNTIME_DIR, or else in the temporary folder. Each send arrives as one message.
///
/// One thread connects and receives while another sends; nothing else is shared.
class MessagePipe {
public:
    enum class Connection { Made, TimedOut, Stopped, ForeignServer };

    /// Throws an `Error` for a name that is not a plain file name, or that is too long for a socket.
    explicit MessagePipe(std::string name);
    MessagePipe(const MessagePipe&) = delete;
    ~MessagePipe();

    /// Where the pipe of `name` lies.
    static std::string PathOf(std::string_view name);

    /// Waits for the server to listen, for at most `timeout`. A server of another user is refused: it
    /// could read what this side sends, or speak for the launcher.
    Connection Connect(std::chrono::milliseconds timeout, const std::stop_token& stop);
    /// Set once `Connect` made the connection, until it breaks.
    bool connected() const { return connected_; }

    /// The next whole message; nothing once the server has closed its end, the pipe broke, or `stop` was
    /// requested.
    std::optional<std::string> Receive(const std::stop_token& stop);

    enum class Sending { Sent, NotConnected, NotRead, TooLong };
    /// Sends one message without waiting. It cannot go when there is no connection, or a broken one; when
    /// the server does not read and its queue is full; or when it is longer than the pipe carries.
    Sending Send(std::string_view message);

    const std::string& path() const { return path_; }

private:
    void Break();

    std::string path_;
    std::atomic<int> socket_ = -1;
    std::atomic<bool> connected_ = false;
};

}  // namespace corvane::os
