/*
 * Runs a program with its standard input and output tied to two pipes, and talks to it line by
 * line. The constructor spawns it and keeps one end of each pipe. Output collects in `buffered_`
 * until a whole line is there, so a read may end anywhere. `pid_` is positive only while the
 * process is still to be reaped; `Wait` and `Kill` both set it back to -1.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"

extern char** environ;

namespace corvane {

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment) {
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps the pipe ends out of the child. The copies that dup2 makes as
    // descriptors 0 and 1 do not have the flag, so those two stay open.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        throw SystemError("cannot make pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);

    // The added variables come before the inherited ones, so a lookup that takes the first match
    // finds the added value.
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> argv;
    // These pointers lead into the strings of `command`, which must stay unchanged until the spawn
    // is done.
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // While this process held the child's writing end, the output would never end for `NextLine`.
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    if (failed) {
        // posix_spawn returns its error instead of setting errno, which `SystemError` is thrown
        // with here.
        errno = failed;
        throw SystemError("cannot run " + command.front());
    }
}

ChildProcess::~ChildProcess() {
    Kill();
    close(input_);
    close(output_);
}

void ChildProcess::Send(const std::string& line) const {
    const std::string text = line + "\n";
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw SystemError("cannot write to the child process");
    }
}

std::optional<std::string> ChildProcess::NextLine(const std::function<void()>& waiting,
                                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lines already read are served before the deadline is looked at. From "a\nb" this gives
        // "a" and keeps "b" until its line break comes.
        if (const size_t end = buffered_.find('\n'); end != buffered_.npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        // With a `waiting` callback the poll lasts 1 ms, so that the callback runs often;
        // otherwise 50 ms.
        if (poll(&ready, 1, waiting ? 1 : 50) > 0) {
            char chunk[4096];
            const ssize_t read = ::read(output_, chunk, sizeof chunk);
            if (read <= 0) return std::nullopt;
            buffered_.append(chunk, read);
        } else if (waiting) {
            waiting();
        }
    }
}

std::optional<std::string> ChildProcess::LineAfter(const std::string& prefix,
                                                   const std::function<void()>& waiting) {
    // The timeout of `NextLine` starts anew for each line, so it does not limit the whole search.
    while (std::optional<std::string> line = NextLine(waiting)) {
        if (line->starts_with(prefix)) return line->substr(prefix.size());
    }
    return std::nullopt;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is reaped now and its id may be used again, so `Kill` must not signal it
            // any more.
            pid_ = -1;
            return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
        }
        poll(nullptr, 0, 5);
    }
    return std::nullopt;
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace corvane
