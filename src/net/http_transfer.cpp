#include "net/http_transfer.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <charconv>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>

#include "base/text.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos || text.find('\0') != text.npos;
}

struct Exchange {
    HttpTransfer& transfer;
    CURL* curl;
    const std::stop_token& stop;
    std::chrono::milliseconds timeout;
    /// When the wait for the answer's head began: the start, or the last byte of the request body sent.
    Clock::time_point asked = Clock::now();
    /// The last byte that went either way, head or body.
    Clock::time_point lastActivity = asked;
    curl_off_t uploaded = 0;
    bool headComplete = false;
    bool responded = false;
    bool timedOut = false;
    bool stopped = false;
    bool cancelled = false;
    int64_t rangeStart = -1;
    /// The length that the current response's head declares; -1 while it declares none.
    int64_t declaredLength = -1;
    /// Why the response's head cannot be trusted; empty when it can.
    std::string badHead;
    std::exception_ptr failure;

    /// A length that cannot be read, or two that differ, leave the end of the body unknown: without this,
    /// a body cut short would pass for a whole one. A list of equal values is one value.
    bool ReadContentLength(std::string_view value) {
        for (std::string_view item : Split(value, ',')) {
            item = Trim(item);
            int64_t length = -1;
            const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), length);
            if (item.empty() || error != std::errc() || end != item.data() + item.size() || length < 0) {
                badHead =
                    fmt::format("the response has a Content-Length that cannot be read: {}", Trim(value));
                return false;
            }
            if (declaredLength >= 0 && declaredLength != length) {
                badHead = fmt::format("the response has conflicting Content-Lengths: {} and {}",
                                      declaredLength, length);
                return false;
            }
            declaredLength = length;
        }
        return true;
    }

    bool Respond() {
        responded = true;
        HttpTransfer::Response response;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        response.contentLength = length;
        response.rangeStart = response.status == 206 ? rangeStart : -1;
        return !transfer.onResponse || transfer.onResponse(response);
    }

    static size_t Header(char* data, size_t size, size_t count, void* self) {
        auto& exchange = *static_cast<Exchange*>(self);
        const std::string_view line(data, size * count);
        exchange.lastActivity = Clock::now();
        // Each response of a redirect chain has its own headers; the last one's range is the one that counts.
        if (line.starts_with("HTTP/")) exchange.rangeStart = exchange.declaredLength = -1;
        if (line == "\r\n" || line == "\n") exchange.headComplete = true;
        constexpr std::string_view kLength = "content-length:";
        if (line.size() >= kLength.size() && ToLower(line.substr(0, kLength.size())) == kLength &&
            !exchange.ReadContentLength(line.substr(kLength.size()))) {
            return 0;  // which ends the transfer
        }
        constexpr std::string_view kRange = "content-range:";
        if (line.size() > kRange.size() && ToLower(line.substr(0, kRange.size())) == kRange) {
            std::string_view value = Trim(line.substr(kRange.size()));
            if (value.starts_with("bytes ")) value.remove_prefix(6);
            exchange.rangeStart = ParseNumber<int64_t>(value.substr(0, value.find('-'))).value_or(-1);
        }
        return size * count;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto& exchange = *static_cast<Exchange*>(self);
        exchange.lastActivity = Clock::now();
        try {
            if (!exchange.responded && !exchange.Respond()) {
                exchange.cancelled = true;
                return CURL_WRITEFUNC_ERROR;
            }
            if (exchange.transfer.onData && !exchange.transfer.onData({data, size * count})) {
                exchange.cancelled = true;
                return CURL_WRITEFUNC_ERROR;
            }
        } catch (...) {
            exchange.failure = std::current_exception();
            return CURL_WRITEFUNC_ERROR;
        }
        // Time that the receiver took is no silence of the server's.
        exchange.lastActivity = Clock::now();
        return size * count;
    }

    /// The time-out bounds two waits: from the request (or the last byte of its body) to the end of the
    /// answer's head, and the silence between any two bytes, head or body, either way.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
        auto& exchange = *static_cast<Exchange*>(self);
        if (exchange.stop.stop_requested()) {
            exchange.stopped = true;
            return 1;
        }
        const Clock::time_point now = Clock::now();
        if (uploaded > exchange.uploaded) {
            exchange.uploaded = uploaded;
            exchange.asked = exchange.lastActivity = now;
        }
        if (now - exchange.lastActivity > exchange.timeout ||
            (!exchange.headComplete && now - exchange.asked > exchange.timeout)) {
            exchange.timedOut = true;
            return 1;
        }
        return 0;
    }
};

}  // namespace

HttpTransfer::Outcome HttpTransfer::Perform(const Request& request, const std::stop_token& stop) {
    InitOnce();
    message_.clear();
    responded_ = false;
    if (HasLineBreak(request.method) || HasLineBreak(request.contentType) || request.method.empty()) {
        message_ = "the method and the content type must be one line of text";
        return Outcome::Failed;
    }
    for (const std::string& header : request.headers) {
        if (HasLineBreak(header)) {
            message_ = "a request header must be one line of text";
            return Outcome::Failed;
        }
    }

    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        message_ = "cannot start an HTTP transfer";
        return Outcome::Failed;
    }
    const auto timeout = std::chrono::milliseconds(std::max(request.timeoutMs, 1));
    Exchange exchange{*this, curl.get(), stop, timeout};

    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    if (!request.contentType.empty()) {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    }
    // libcurl would otherwise ask a server to confirm a large body before sending it.
    headers = curl_slist_append(headers, "Expect:");
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, curl_slist_free_all);

    CURL* handle = curl.get();
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, Exchange::Header);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Exchange::Write);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Exchange::Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.body) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
    }

    const CURLcode result = curl_easy_perform(handle);
    if (exchange.failure) std::rethrow_exception(exchange.failure);
    responded_ = exchange.responded;
    if (exchange.stopped) return Outcome::Stopped;
    if (exchange.cancelled) return Outcome::Cancelled;
    if (!exchange.badHead.empty()) {
        message_ = exchange.badHead;
        return Outcome::Failed;
    }
    if (exchange.timedOut || result == CURLE_OPERATION_TIMEDOUT) {
        message_ = fmt::format("the operation timed out after {} ms", timeout.count());
        return Outcome::TimedOut;
    }
    if (result != CURLE_OK) {
        message_ = *error ? error : curl_easy_strerror(result);
        return Outcome::Failed;
    }
    if (!exchange.responded) {
        if (!exchange.Respond()) return Outcome::Cancelled;
        responded_ = true;
    }
    return Outcome::Completed;
}

std::string DecodeBody(std::string_view body) {
    const auto bom = [&](std::string_view mark) {
        if (!body.starts_with(mark)) return false;
        body.remove_prefix(mark.size());
        return true;
    };
    if (bom("\xEF\xBB\xBF")) return ToValidUtf8(body);
    if (bom(std::string_view("\xFF\xFE\0\0", 4)) || bom(std::string_view("\0\0\xFE\xFF", 4))) {
        const bool little = static_cast<unsigned char>(body.data()[-1]) == 0;
        std::string text;
        for (size_t i = 0; i + 4 <= body.size(); i += 4) {
            char32_t c = 0;
            for (int b = 0; b < 4; ++b) {
                c |= static_cast<char32_t>(static_cast<unsigned char>(body[i + (little ? b : 3 - b)]))
                     << 8 * b;
            }
            AppendCharacter(text, c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) ? c : kReplacementCharacter);
        }
        return text;
    }
    if (bom("\xFF\xFE") || bom("\xFE\xFF")) {
        const bool little = static_cast<unsigned char>(body.data()[-1]) == 0xFE;
        std::u16string units;
        for (size_t i = 0; i + 2 <= body.size(); i += 2) {
            const auto low = static_cast<unsigned char>(body[i + (little ? 0 : 1)]);
            const auto high = static_cast<unsigned char>(body[i + (little ? 1 : 0)]);
            units += static_cast<char16_t>(high << 8 | low);
        }
        return FromUtf16(units);
    }
    std::string text(body);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) > 127) c = '?';
    }
    return text;
}

}  // namespace corvane
