#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

/// A program run beside the test, with pipes to its standard input and output. It is killed, if it still
/// runs, when this goes.
class ChildProcess {
public:
    /// `environment` is added to this process's own, as NAME=value.
    explicit ChildProcess(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    /// Writes one line to its standard input.
    void Send(const std::string& line) const;
    /// The next line of its standard output. Until one comes, `waiting` runs between short waits; after
    /// `timeout`, or once the output ends, there is none.
    std::optional<std::string> NextLine(const std::function<void()>& waiting = {},
                                        std::chrono::milliseconds timeout = std::chrono::seconds(30));
    /// The next line that starts with `prefix`, without it; the lines before it are dropped.
    std::optional<std::string> LineAfter(const std::string& prefix,
                                         const std::function<void()>& waiting = {});

    /// Kills it and waits for its end.
    void Kill();
    /// Waits for its end, for at most `timeout`, and gives its exit code; none when it did not end by itself.
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};

}  // namespace corvane
