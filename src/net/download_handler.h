#pragma once

#include <optional>
#include <string>

#include "script/lua_refs.h"

namespace corvane {

/// Takes the body of a `WebRequest` as it arrives, on the main thread. The request copies each piece into
/// the handler's receive buffer, at most a buffer's worth at a time.
class DownloadHandler : public Object {
public:
    /// A piece larger than this gains nothing, and a size from a script must not exhaust memory.
    static constexpr int kMaxBuffer = 16 << 20;

    /// Throws for a size below 1 or above `kMaxBuffer`.
    explicit DownloadHandler(int bufferSize = 16384);

    /// The bytes kept, when the handler keeps them.
    virtual std::optional<std::string> GetData() const { return std::nullopt; }
    /// The first `dataLength` bytes of `buffer` are the piece. False stops the transfer.
    virtual bool ReceiveData(const std::string& buffer, int dataLength);
    virtual void ReceiveContentLengthHeader(uint64_t contentLength);
    /// Once the whole body has arrived.
    virtual void CompleteContent() {}

    std::string& buffer() { return buffer_; }

private:
    std::string buffer_;
};

/// Reports a transfer to a script function and keeps its bytes in memory if asked: "recv_length" with the
/// bytes kept so far and the announced length, "tran" with the receive buffer, whose first n bytes are the
/// piece, n and the announced length (0 when none was), and "complete" with all the bytes kept. The function
/// answers "tran" with true to go on; anything else stops the transfer. Its errors end the request, which
/// logs them and fails with their message.
class HttpDownloadHandler : public DownloadHandler {
public:
    /// The most that an announced length reserves up front; a longer body grows the store as it comes.
    static constexpr uint64_t kMaxReserve = 16 << 20;

    explicit HttpDownloadHandler(LuaFunctionRef handler, bool writeToMemory = true, int bufferSize = 512);

    std::optional<std::string> GetData() const override { return byteSource_; }
    bool ReceiveData(const std::string& buffer, int dataLength) override;
    void ReceiveContentLengthHeader(uint64_t contentLength) override;
    void CompleteContent() override;

    std::string Tag;
    int32_t TotoalReceive = 0;

private:
    uint64_t contentLength_ = 0;
    LuaFunctionRef eventHandler_;
    std::string byteSource_;
    bool writeToMemory_;
};

}  // namespace corvane
