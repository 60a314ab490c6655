#include "net/api_topics.h"
#include "net/download_handler.h"
#include "net/web_request.h"
#include "script/api.h"

namespace corvane {

void DeclareWebRequests(Api& api) {
    api.Class<DownloadHandler>("DownloadHandler").Property<&DownloadHandler::GetData>("data");

    api.Class<HttpDownloadHandler, DownloadHandler>("HttpDownloadHandler")
        .Constructor<LuaFunctionRef, bool, int>(Default(true), Default(512))
        .Field<&HttpDownloadHandler::Tag>("Tag")
        .Field<&HttpDownloadHandler::TotoalReceive>("TotoalReceive");

    api.Class<WebRequest>("WebRequest")
        .Constructor<std::string, std::string>(Default("GET"))
        .Static<WebRequest::Get>("Get")
        .Field<&WebRequest::url>("url")
        .Field<&WebRequest::method>("method")
        .Field<&WebRequest::uploadData>("uploadData")
        .Field<&WebRequest::timeout>("timeout")
        .Field<&WebRequest::downloadHandler>("downloadHandler")
        .Method<&WebRequest::SetRequestHeader>("SetRequestHeader")
        .Method<&WebRequest::SendWebRequest>("SendWebRequest")
        .Method<&WebRequest::Abort>("Abort")
        .Property<&WebRequest::isDone>("isDone")
        .Property<&WebRequest::responseCode>("responseCode")
        .Property<&WebRequest::error>("error")
        .Property<&WebRequest::downloadedBytes>("downloadedBytes");
}

}  // namespace corvane
