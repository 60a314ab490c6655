#include "net/download_handler.h"

#include <fmt/core.h>

#include <algorithm>

namespace corvane {

DownloadHandler::DownloadHandler(int bufferSize) {
    if (bufferSize < 1)
        throw Error(fmt::format("a receive buffer needs at least one byte, not {}", bufferSize));
    if (bufferSize > kMaxBuffer)
        throw Error(fmt::format("a receive buffer holds at most {} bytes, not {}", kMaxBuffer, bufferSize));
    buffer_.resize(bufferSize);
}

bool DownloadHandler::ReceiveData(const std::string&, int) {
    return true;
}

void DownloadHandler::ReceiveContentLengthHeader(uint64_t) {}

HttpDownloadHandler::HttpDownloadHandler(LuaFunctionRef handler, bool writeToMemory, int bufferSize)
    : DownloadHandler(bufferSize), eventHandler_(std::move(handler)), writeToMemory_(writeToMemory) {
    byteSource_.reserve(std::min<uint64_t>(bufferSize, kMaxReserve));
}

void HttpDownloadHandler::ReceiveContentLengthHeader(uint64_t contentLength) {
    contentLength_ = contentLength;
    if (eventHandler_) eventHandler_.CallReturning("recv_length", byteSource_, contentLength, contentLength);
    byteSource_.clear();
    if (writeToMemory_) byteSource_.reserve(std::min(contentLength, kMaxReserve));
}

bool HttpDownloadHandler::ReceiveData(const std::string& buffer, int dataLength) {
    const auto length = static_cast<size_t>(std::clamp<int>(dataLength, 0, buffer.size()));
    if (writeToMemory_) byteSource_.append(buffer, 0, length);
    // Counted as the scripts see it, in 32 bits, wrapping past 2 GiB.
    TotoalReceive =
        static_cast<int32_t>(static_cast<uint32_t>(TotoalReceive) + static_cast<uint32_t>(dataLength));
    if (!eventHandler_) return true;
    // The whole receive buffer, as the engine filled it: only its first `dataLength` bytes are this piece.
    return eventHandler_.CallReturning("tran", buffer, dataLength, contentLength_).IsTruthy();
}

void HttpDownloadHandler::CompleteContent() {
    if (eventHandler_) {
        eventHandler_.CallReturning("complete", byteSource_, byteSource_.size(), byteSource_.size());
    }
}

}  // namespace corvane
