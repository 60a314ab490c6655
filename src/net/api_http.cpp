#include "net/api_topics.h"
#include "net/http_util.h"
#include "script/api.h"

namespace corvane {

void DeclareHttp(Api& api) {
    constexpr const char* kForm = "application/x-www-form-urlencoded";
    api.Class<HttpUtil>("HttpUtil")
        .Constructor<>()
        .Static<HttpUtil::IsErrorCode>("IsErrorCode")
        .Static<HttpUtil::RequestInfo>("RequestInfo", Default("GET"), Default(8000), Default(kForm))
        .Static<HttpUtil::AsyncRequestInfo>("AsyncRequestInfo", Default("GET"), Default(8000), Default(kForm))
        .Static(
            "AsyncRequestInfoLua",
            [](const std::string& url, LuaFunctionRef function, const OptionalString& data,
               const std::string& method, int timeout, const std::string& contentType) {
                HttpUtil::AsyncRequestInfo(url, function, data, method, timeout, contentType);
            },
            Default("GET"), Default(8000), Default(kForm))
        .Static<HttpUtil::RepeatRequestInfoUntilSucc>("RepeatRequestInfoUntilSucc", Default(8000),
                                                      Default(12000))
        .Static<HttpUtil::DownloadFile>("DownloadFile", Default(12000), Default("application/x-zip"))
        .Static<HttpUtil::AsyncDownloadFile>("AsyncDownloadFile", Default(12000),
                                             Default("application/x-zip"));
}

}  // namespace corvane
