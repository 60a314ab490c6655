#pragma once

#include <stop_token>

namespace corvane::os {

/// What a wait on a descriptor ended with.
struct WaitResult {
    bool stopped = false;  ///< The token asked the wait to end.
    short events = 0;      ///< The descriptor's poll events; none when it timed out.
};

/// Waits until `fd` is readable or hung up, `stop` is requested, or `timeoutMs` passes (-1 waits on).
WaitResult WaitForInput(int fd, const std::stop_token& stop, int timeoutMs = -1);

}  // namespace corvane::os
