#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace corvane {

/// One blocking HTTP exchange over libcurl, for any thread. Only http and https are spoken, redirects
/// included; certificates are verified.
///
/// `timeoutMs` bounds the wait from the request to the end of the answer's head, and the silence between
/// any two bytes of the exchange, head or body. A stop request ends the
/// transfer promptly as `Outcome::Stopped`.
class HttpTransfer {
public:
    struct Request {
        std::string url;
        std::string method = "GET";
        std::string contentType;
        std::optional<std::string> body;
        std::vector<std::string> headers;  ///< "Name: value".
        int timeoutMs = 8000;
    };

    struct Response {
        long status = 0;
        /// -1 when the response announces none.
        int64_t contentLength = -1;
        /// The first byte of a partial answer, from its Content-Range; -1 without one.
        int64_t rangeStart = -1;
    };

    enum class Outcome { Completed, TimedOut, Failed, Cancelled, Stopped };

    /// Called once, before the first byte of the body or at the end of an empty one; false cancels.
    std::function<bool(const Response&)> onResponse;
    /// Each piece of the body; false cancels. May throw, which cancels and is rethrown by `Perform`.
    std::function<bool(std::string_view)> onData;

    /// A failure in the request itself, such as a line break in a header, is `Failed` without a word sent.
    Outcome Perform(const Request& request, const std::stop_token& stop = {});

    /// What went wrong, for `TimedOut` and `Failed`.
    const std::string& message() const { return message_; }
    /// Whether `onResponse` has been called: the failure came while the body was read.
    bool responded() const { return responded_; }

private:
    std::string message_;
    bool responded_ = false;
};

/// The body of an answer as text the way the scripts have always read it: ASCII, each other byte a "?",
/// unless a byte-order mark names the encoding.
std::string DecodeBody(std::string_view body);

}  // namespace corvane
