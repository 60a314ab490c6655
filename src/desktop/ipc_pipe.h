#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace corvane {

namespace os {
class MessagePipe;
}

/// The game's end of the pipe to the desktop host program, which is its server. A thread of its own
/// connects and reads; every message is handled on the main thread, and sends go from there.
/// Main thread only.
///
/// A message either way is one JSON object in UTF-8 with the strings "eventName" and "eventData".
class IPCPipe : public std::enable_shared_from_this<IPCPipe> {
public:
    using ReceiveMessageCallback =
        std::function<void(const std::string& eventName, const std::string& eventData)>;

    /// Longer messages arrive in chunks of this size, each handled as a message of its own.
    static constexpr size_t kReceiveBufferSize = 8092;
    static constexpr int kConnectTimeoutMs = 30000;

    /// Opens nothing yet.
    explicit IPCPipe(std::string pipeName);
    ~IPCPipe();

    /// Makes the unconnected client end. Throws for a name that no pipe can have.
    void Open();
    /// Starts the reader thread and returns at once. `onConnected` runs on the main thread once the
    /// connection is made, before any received message is handled. The reader ends when the host closes
    /// its end or the game ends.
    void Connect(std::function<void()> onConnected = {});
    /// Connected as the main thread sees it: from the start of `onConnected` until the connection breaks.
    bool IsConnected() const;

    /// Sends the text as one message; dropped without a word when there is no connection, so nothing sent
    /// before `onConnected` runs ever reaches the host.
    void SendMessage(const OptionalString& message);

    /// Handles one received message on the main thread.
    void OnReceiveMessage(const std::string& bytes);

    std::vector<ReceiveMessageCallback> receiveMessageCallback;
    const std::string& pipeName() const { return mPipeName; }

private:
    std::string mPipeName;
    std::shared_ptr<os::MessagePipe> pipeClient;
    bool announced = false;
};

/// What host mode does with the events of the pipe: logs each, applies the window size of "WM_SIZE", and
/// passes every event on to the scripts' native event callback.
class IPCEventProcess {
public:
    static void OnReceiveMessageIPC(const std::string& eventName, const std::string& eventData);
};

}  // namespace corvane
