#pragma once

#include <functional>
#include <string_view>

#include "base/error.h"

namespace corvane {

/// The host's log, on standard error. Any thread may write to it.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    /// How many error lines this process has written.
    static int ErrorCount();
    /// Sends the lines to `sink` instead; an empty sink restores standard error.
    static void Redirect(Sink sink);
};

/// Runs `action` and logs what it throws. This is the boundary between the frame loop and game code.
template <class Action>
void LogFailure(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(MessageAndTrace(error));
    }
}

}  // namespace corvane
