#include "net/http_util.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/dispatcher.h"
#include "base/log.h"
#include "base/workers.h"
#include "net/http_request.h"

namespace corvane {

bool HttpUtil::IsErrorCode(int StatusCode) {
    constexpr int kErrors[] = {204, 300, 301, 400, 401, 403, 404, 405, 408,
                               409, 412, 413, 415, 417, 500, 502, 504, 505};
    return std::find(std::begin(kErrors), std::end(kErrors), StatusCode) != std::end(kErrors);
}

std::optional<RequestEvent> ExchangeRequest(const std::string& url, const OptionalString& data,
                                            const std::string& method, int timeout,
                                            const std::string& contentType, const std::stop_token& stop) {
    try {
        HttpTransfer::Request request{
            .url = url, .method = method, .contentType = contentType, .timeoutMs = timeout};
        if (data && method == "POST") request.body = ToAscii(*data);
        HttpTransfer transfer;
        std::string body;
        long status = 0;
        transfer.onResponse = [&](const HttpTransfer::Response& response) {
            status = response.status;
            return true;
        };
        transfer.onData = [&](std::string_view piece) {
            body += piece;
            return true;
        };
        switch (transfer.Perform(request, stop)) {
            case HttpTransfer::Outcome::Completed:
                if (HttpUtil::IsErrorCode(status) || status >= 400)
                    return RequestEvent{"fail", DecodeBody(body)};
                if (status == 200) return RequestEvent{"succ", DecodeBody(body)};
                return std::nullopt;
            case HttpTransfer::Outcome::TimedOut: return RequestEvent{"timeout", ""};
            case HttpTransfer::Outcome::Failed: return RequestEvent{"fail", transfer.message()};
            default: return std::nullopt;
        }
    } catch (const std::exception& error) {
        Log::Error(MessageAndTrace(error));
        return RequestEvent{"fail", error.what()};
    }
}

void HttpUtil::RequestInfo(const std::string& url, const HttpRequestCallback& callback,
                           const OptionalString& data, const std::string& method, int timeout,
                           const std::string& contentType) {
    const std::optional<RequestEvent> event = ExchangeRequest(url, data, method, timeout, contentType, {});
    if (!event || !callback) return;
    try {
        callback(event->name, event->text);
    } catch (const std::exception& error) {
        Log::Error(MessageAndTrace(error));
        callback("fail", error.what());
    }
}

void HttpUtil::AsyncRequestInfo(const std::string& url, const HttpRequestCallback& callback,
                                const OptionalString& data, const std::string& method, int timeout,
                                const std::string& contentType) {
    const MainThreadRelay<std::string, std::string> relay(
        [callback](const std::string& event, const std::string& text) {
            if (callback) callback(event, text);
        });
    Workers::Start([=](std::stop_token stop) {
        const std::optional<RequestEvent> event =
            ExchangeRequest(url, data, method, timeout, contentType, stop);
        if (event && !stop.stop_requested()) relay(event->name, event->text);
    });
}

}  // namespace corvane
