/*
 * Keeps the command line and wraps process ids, immediate exit and the watching of another
 * process, for which a worker waits on a process descriptor.
 */
#include "os/process.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

#include "base/error.h"
#include "base/workers.h"
#include "os/wait.h"

namespace corvane::os {
namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

}  // namespace

uint32_t CurrentProcessId() {
    return static_cast<uint32_t>(getpid());
}

const std::vector<std::string>& CommandLine() {
    return Arguments();
}

void SetCommandLine(std::vector<std::string> arguments) {
    Arguments() = std::move(arguments);
}

void WatchProcessExit(int32_t id, std::function<void()> onExit) {
    // An id of 0 or less never reaches the system call.
    const int descriptor = id > 0 ? static_cast<int>(syscall(SYS_pidfd_open, id, 0)) : -1;
    if (descriptor < 0) throw Error("there is no process " + std::to_string(id));
    // The deleter closes the descriptor when the last copy of the worker's callable goes, whether
    // or not `onExit` ran.
    const auto process = std::shared_ptr<int>(new int(descriptor), [](int* fd) {
        close(*fd);
        delete fd;
    });
    Workers::Start([process, onExit = std::move(onExit)](std::stop_token stop) {
        // A process descriptor turns readable when the process ends.
        if (!WaitForInput(*process, stop).stopped) onExit();
    });
}

void ExitProcessNow(int code) {
    _exit(code);
}

}  // namespace corvane::os
