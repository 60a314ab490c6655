#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

/// The failure that host code throws. It reaches a calling script as a script error; the frame loop logs it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE())
        : std::runtime_error(message), file_(file), line_(line) {}

    virtual const char* Kind() const { return "Error"; }
    /// Where the failure came from.
    virtual std::string Trace() const;

private:
    const char* file_;
    int line_;
};

/// An `Error` that says `what`, followed by the text of the current `errno`.
Error SystemError(const std::string& what, const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// The message, a line feed and the trace.
std::string MessageAndTrace(const std::exception& error);

/// The kind, the message and the trace as one text.
std::string FullText(const std::exception& error);

}  // namespace corvane
