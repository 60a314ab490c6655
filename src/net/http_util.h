#pragma once

#include <optional>
#include <vector>

#include "base/text.h"
#include "script/lua_refs.h"

namespace corvane {

/// HTTP for scripts: requests whose outcome arrives as a named event, a retry over a list of addresses, and
/// resumable downloads to a file.
///
/// The asynchronous forms run on a thread of their own and deliver every event on the main thread, in order.
/// Quitting stops them and drops what they had left to say.
///
/// Bodies cross as ASCII, a "?" for every other character, as the servers have always been spoken to.
/// A status of 200 is a success; the statuses of `IsErrorCode` and any other of 400 or more are failures;
/// other statuses (201, 206 and the like) report nothing.
class HttpUtil : public Object {
public:
    /// (eventName, tipOrContent): "succ", "fail" or "timeout", and for the retry "oneTimeout" and
    /// "allTimeout".
    using HttpRequestCallback = Callback<const std::string&, const std::string&>;
    /// (eventName, tipOrContent, byteNow, byteTotal, speed).
    using HttpEventCallback = Callback<const std::string&, const std::string&, uint64_t, uint64_t, double>;

    static bool IsErrorCode(int StatusCode);

    /// Blocks until the answer is read. A callback that fails on "succ" or "fail" is logged and called once
    /// more with ("fail", its message); a second failure reaches the caller.
    static void RequestInfo(const std::string& url, const HttpRequestCallback& callback,
                            const OptionalString& data, const std::string& method = "GET", int timeout = 8000,
                            const std::string& contentType = "application/x-www-form-urlencoded");
    static void AsyncRequestInfo(const std::string& url, const HttpRequestCallback& callback,
                                 const OptionalString& data, const std::string& method = "GET",
                                 int timeout = 8000,
                                 const std::string& contentType = "application/x-www-form-urlencoded");

    /// GETs the addresses in turn, one every `intervalMillSec` with at most three in flight, until one
    /// succeeds or `maxWaitTime` has passed. Reports the first success only; after "allTimeout" nothing more.
    /// `delayMillSec` has no effect.
    static std::string RepeatRequestInfoUntilSucc(const std::optional<std::vector<std::string>>& urls,
                                                  int intervalMillSec, int delayMillSec,
                                                  const HttpRequestCallback& callback, int timeout = 8000,
                                                  int maxWaitTime = 12000);

    /// Fetches `url` into `localFile`, resuming after the first `downloadPos` bytes when the file has them:
    /// "trans" after every piece, then "succ"; or "fail", "timeout", "error" or "unknowError". The file is
    /// touched only once the server has answered with the expected part; a failure keeps what was written.
    static void DownloadFile(const std::string& url, const std::string& localFile, int64_t downloadPos,
                             const HttpEventCallback& callback, int timeout = 12000,
                             const std::string& contentType = "application/x-zip");
    static void AsyncDownloadFile(const std::string& url, const std::string& localFile, int64_t downloadPos,
                                  const HttpEventCallback& callback, int timeout = 12000,
                                  const std::string& contentType = "application/x-zip");
};

}  // namespace corvane
