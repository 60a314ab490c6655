/*
 * Polls the caller's descriptor beside an event descriptor that a stop request writes to, so a
 * stop ends even a wait without a timeout.
 */
#include "os/wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/error.h"

namespace corvane::os {
namespace {

/// An event descriptor that a stop request signals.
class Wake {
public:
    Wake() : fd_(eventfd(0, EFD_CLOEXEC)) {
        if (fd_ < 0) throw SystemError("cannot make an event descriptor");
    }
    Wake(const Wake&) = delete;
    ~Wake() { close(fd_); }

    int fd() const { return fd_; }
    void Signal() const {
        // An event descriptor takes an 8-byte count. It stays readable, as nothing here reads it
        // back.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
    }

private:
    int fd_;
};

}  // namespace

WaitResult WaitForInput(int fd, const std::stop_token& stop, int timeoutMs) {
    const Wake wake;
    // Declared after `wake`, so it is destroyed first and no callback writes to a closed
    // descriptor.
    const std::stop_callback onStop(stop, [&wake] { wake.Signal(); });
    pollfd fds[] = {{fd, POLLIN | POLLRDHUP, 0}, {wake.fd(), POLLIN, 0}};
    int ready;
    do {
        ready = poll(fds, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) throw SystemError("cannot wait for input");
    // A stop wins over input that arrived with it.
    if (stop.stop_requested()) return {.stopped = true};
    return {.events = fds[0].revents};
}

}  // namespace corvane::os
