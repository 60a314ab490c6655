#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "base/dispatcher.h"
#include "base/files.h"
#include "base/workers.h"
#include "net/http_transfer.h"
#include "net/http_util.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

/// Transfer failures go to standard output, not to the game's log.
void PrintLine(const std::string& text) {
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

/// One download. `report` is the caller's callback on the calling thread, or the relay of a worker; only the
/// first may throw.
class Download {
public:
    using Report = std::function<void(const std::string&, const std::string&, uint64_t, uint64_t, double)>;

    Download(Report report, const std::stop_token& stop) : report_(std::move(report)), stop_(stop) {}
    ~Download() {
        if (file_ >= 0) close(file_);
    }

    void Run(const std::string& url, const std::string& localFile, int64_t downloadPos, int timeout,
             const std::string& contentType) {
        path_ = localFile;
        try {
            CheckedPath(localFile);
        } catch (const std::exception& error) {
            return BeforeCopy(error.what(), false, "error");
        }
        // A file shorter than the caller thinks resumes where it really ends.
        struct stat status;
        const bool exists = stat(localFile.c_str(), &status) == 0;
        offset_ = exists ? std::clamp<int64_t>(downloadPos, 0, status.st_size) : 0;

        HttpTransfer transfer;
        transfer.onResponse = [this](const HttpTransfer::Response& response) { return Begin(response); };
        transfer.onData = [this](std::string_view piece) { return Write(piece); };
        const HttpTransfer::Request request{
            .url = url,
            .method = "GET",
            .contentType = contentType,
            .headers = {fmt::format("Range: bytes={}-", offset_), "Cache-Control: no-cache, no-store",
                        "Pragma: no-cache"},
            .timeoutMs = timeout};
        const HttpTransfer::Outcome outcome = transfer.Perform(request, stop_);
        CloseFile();

        if (!callbackError_.empty()) {
            PrintLine("http callback exception" + callbackError_);
            try {
                report_("error", callbackError_, byteNow_, total_, speed_);
            } catch (const std::exception& error) {
                BeforeCopy(error.what(), false);
            }
            return;
        }
        if (stop_.stop_requested()) return;
        if (!refusal_.empty()) {
            if (refusalEvent_ != std::string_view("fail")) return BeforeCopy(refusal_, false, refusalEvent_);
            // What the callback raises on an error status is a failure before the copy like any other.
            PrintLine(refusal_);
            try {
                report_("fail", refusal_, 0, 0, 0);
            } catch (const std::exception& error) {
                BeforeCopy(error.what(), false);
            }
            return;
        }
        if (!writeError_.empty()) return DuringCopy("unknowError", writeError_);
        switch (outcome) {
            case HttpTransfer::Outcome::Completed:
                if (!copying_) return;
                try {
                    report_("succ", "", byteNow_, total_, speed_);
                } catch (const std::exception& error) {
                    DuringCopy("unknowError", error.what());
                }
                return;
            case HttpTransfer::Outcome::TimedOut:
                if (copying_) return DuringCopy("timeout", transfer.message());
                return BeforeCopy(transfer.message(), true);
            case HttpTransfer::Outcome::Failed:
                if (copying_) return DuringCopy("unknowError", transfer.message());
                return BeforeCopy(transfer.message(), false);
            default: return;
        }
    }

private:
    static constexpr uint64_t kSpeedWindowMs = 500;

    bool Begin(const HttpTransfer::Response& response) {
        const long status = response.status;
        if (status != 200 && status != 206) {
            if (HttpUtil::IsErrorCode(status)) {
                refusal_ = fmt::format("网络错误 状态码:{}", status);
                refusalEvent_ = "fail";
            } else if (status >= 400) {
                refusal_ = fmt::format("the server answered with status {}", status);
                refusalEvent_ = "error";
            }
            return false;
        }
        // A whole answer replaces the file; a partial one must start where the file is to go on.
        const int64_t start = status == 200 ? 0 : offset_;
        if (status == 206 && response.rangeStart != offset_) {
            refusal_ = fmt::format("the server sent the file from byte {}, not from byte {}",
                                   response.rangeStart, offset_);
            refusalEvent_ = "error";
            return false;
        }
        try {
            const std::string folder = ParentPath(path_);
            if (!folder.empty() && !IsDirectory(folder)) CreateDirectories(folder);
            file_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (file_ < 0) throw SystemError("cannot write " + path_);
            if (ftruncate(file_, start) != 0 || lseek(file_, start, SEEK_SET) < 0) {
                throw SystemError("cannot write " + path_);
            }
        } catch (const std::exception& error) {
            writeError_ = error.what();
            return false;
        }
        total_ = std::max<int64_t>(response.contentLength, 0);
        copying_ = true;
        windowStart_ = Clock::now();
        return true;
    }

    bool Write(std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t written = TEMP_FAILURE_RETRY(write(file_, piece.data(), piece.size()));
            if (written < 0) {
                writeError_ = SystemError("cannot write " + path_).what();
                return false;
            }
            byteNow_ += written;
            windowBytes_ += written;
            piece.remove_prefix(written);
        }
        // The speed is twice the bytes of the last window of more than half a second.
        if (Clock::now() - windowStart_ > std::chrono::milliseconds(kSpeedWindowMs)) {
            speed_ = 2.0 * static_cast<double>(windowBytes_);
            windowBytes_ = 0;
            windowStart_ = Clock::now();
        }
        try {
            report_("trans", "", byteNow_, total_, speed_);
        } catch (const std::exception& error) {
            callbackError_ = error.what();
            return false;
        }
        return true;
    }

    void CloseFile() {
        if (file_ >= 0 && close(std::exchange(file_, -1)) != 0 && writeError_.empty()) {
            writeError_ = SystemError("cannot write " + path_).what();
        }
    }

    void DuringCopy(const char* event, const std::string& message) {
        PrintLine("http writeToFile" + message);
        try {
            report_(event, message, 0, 0, 0);
        } catch (const std::exception& error) {
            BeforeCopy(error.what(), false);
        }
    }

    /// What the callback raises here reaches the caller.
    void BeforeCopy(const std::string& message, bool timedOut, const char* event = nullptr) {
        PrintLine(message);
        if (!event)
            event = timedOut ? "timeout" : message.find("返回错误") != message.npos ? "fail" : "error";
        report_(event, message, 0, 0, 0);
    }

    Report report_;
    const std::stop_token& stop_;
    std::string path_;
    int64_t offset_ = 0;
    int file_ = -1;
    bool copying_ = false;
    uint64_t byteNow_ = 0, total_ = 0, windowBytes_ = 0;
    double speed_ = 0;
    Clock::time_point windowStart_;
    std::string refusal_;
    const char* refusalEvent_ = "error";
    std::string writeError_;
    std::string callbackError_;
};

}  // namespace

void HttpUtil::DownloadFile(const std::string& url, const std::string& localFile, int64_t downloadPos,
                            const HttpEventCallback& callback, int timeout, const std::string& contentType) {
    const std::stop_token never;
    Download(
        [&callback](const std::string& event, const std::string& text, uint64_t now, uint64_t total,
                    double speed) {
            if (callback) callback(event, text, now, total, speed);
        },
        never)
        .Run(url, localFile, downloadPos, timeout, contentType);
}

void HttpUtil::AsyncDownloadFile(const std::string& url, const std::string& localFile, int64_t downloadPos,
                                 const HttpEventCallback& callback, int timeout,
                                 const std::string& contentType) {
    const MainThreadRelay<std::string, std::string, uint64_t, uint64_t, double> relay(
        [callback](const std::string& event, const std::string& text, uint64_t now, uint64_t total,
                   double speed) {
            if (callback) callback(event, text, now, total, speed);
        });
    Workers::Start([=](std::stop_token stop) {
        Download([&relay](const std::string& event, const std::string& text, uint64_t now, uint64_t total,
                          double speed) { relay(event, text, now, total, speed); },
                 stop)
            .Run(url, localFile, downloadPos, timeout, contentType);
    });
}

}  // namespace corvane
