#pragma once

#include <stop_token>

#include "base/text.h"
#include "net/http_transfer.h"

namespace corvane {

/// What one request reports to its callback.
struct RequestEvent {
    std::string name;
    std::string text;
};

/// Makes one request on this thread. Nothing for a status that reports nothing, or a stopped transfer.
std::optional<RequestEvent> ExchangeRequest(const std::string& url, const OptionalString& data,
                                            const std::string& method, int timeout,
                                            const std::string& contentType, const std::stop_token& stop);

}  // namespace corvane
