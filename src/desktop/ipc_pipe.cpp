#include "desktop/ipc_pipe.h"

#include "base/dispatcher.h"
#include "base/json.h"
#include "base/log.h"
#include "base/workers.h"
#include "desktop/windows_platform.h"
#include "os/message_pipe.h"
#include "platform/native_util.h"

namespace corvane {

IPCPipe::IPCPipe(std::string pipeName) : mPipeName(std::move(pipeName)) {}

IPCPipe::~IPCPipe() = default;

void IPCPipe::Open() {
    pipeClient = std::make_shared<os::MessagePipe>(mPipeName);
}

void IPCPipe::Connect(std::function<void()> onConnected) {
    if (!pipeClient) throw Error("the pipe " + mPipeName + " is not open");
    // The relays keep their targets on the main thread; a pipe that is gone by then takes nothing.
    const MainThreadRelay<std::string> deliver([self = weak_from_this()](const std::string& bytes) {
        if (const auto pipe = self.lock()) pipe->OnReceiveMessage(bytes);
    });
    // The main thread takes the pipe for connected only here, so that what it sends on connecting goes
    // first: the reader's connection is made while the main thread may already be sending.
    const MainThreadRelay<> connected([self = weak_from_this(), onConnected = std::move(onConnected)] {
        const auto pipe = self.lock();
        if (!pipe) return;
        pipe->announced = true;
        if (onConnected) onConnected();
    });
    Workers::Start([pipe = pipeClient, deliver, connected](std::stop_token stop) {
        using namespace std::chrono_literals;
        switch (pipe->Connect(std::chrono::milliseconds(kConnectTimeoutMs), stop)) {
            case os::MessagePipe::Connection::Made: break;
            case os::MessagePipe::Connection::ForeignServer:
                return Log::Warning("IPCPipe: " + pipe->path() + " is served by another user; not connected");
            case os::MessagePipe::Connection::TimedOut:
                return Log::Warning("IPCPipe: no host answered at " + pipe->path());
            case os::MessagePipe::Connection::Stopped: return;
        }
        connected();
        while (const auto message = pipe->Receive(stop)) {
            for (size_t at = 0; at < message->size(); at += kReceiveBufferSize) {
                deliver(message->substr(at, kReceiveBufferSize));
            }
            if (!Workers::Sleep(stop, 50ms)) return;
        }
    });
}

bool IPCPipe::IsConnected() const {
    return announced && pipeClient && pipeClient->connected();
}

void IPCPipe::SendMessage(const OptionalString& message) {
    if (!message || !IsConnected()) return;
    // A host that has stopped reading must not hold up the game.
    const std::string size = std::to_string(message->size());
    switch (pipeClient->Send(*message)) {
        case os::MessagePipe::Sending::NotRead:
            Log::Warning("IPCPipe: the host takes no more messages; one of " + size + " bytes was dropped");
            break;
        case os::MessagePipe::Sending::TooLong:
            Log::Warning("IPCPipe: a message of " + size + " bytes is longer than the pipe carries; dropped");
            break;
        case os::MessagePipe::Sending::Sent:
        case os::MessagePipe::Sending::NotConnected: break;
    }
}

void IPCPipe::OnReceiveMessage(const std::string& bytes) {
    const std::string text = ToValidUtf8(bytes);
    try {
        const Json message = Json::Parse(text);
        const auto member = [&](std::string_view key) {
            const Json* value = message.Find(key);
            return value && !value->IsNull() ? value->Text() : std::string();
        };
        const std::string eventName = member("eventName");
        if (eventName.empty()) return Log::Warning("error message in IPCPipe:" + text);
        const std::string eventData = member("eventData");
        // A handler may add another; that one waits for the next message.
        const std::vector<ReceiveMessageCallback> handlers = receiveMessageCallback;
        for (const ReceiveMessageCallback& handler : handlers) handler(eventName, eventData);
    } catch (const std::exception& error) {
        Log::Warning(MessageAndTrace(error));
    }
}

void IPCEventProcess::OnReceiveMessageIPC(const std::string& eventName, const std::string& eventData) {
    Log::Info("IPCEventProcess.OnReceiveMessageIPC:" + eventName + " eventData=" + eventData);
    if (eventName == "WM_SIZE") {
        const std::vector<std::string_view> sides = Split(eventData, 'X');
        const auto width = ParseNumber<int32_t>(sides[0]);
        const auto height = sides.size() > 1 ? ParseNumber<int32_t>(sides[1]) : std::nullopt;
        if (!width || !height) throw Error("WM_SIZE needs a size such as 1280X720, not '" + eventData + "'");
        WindowsPlatform::SetGameSize(*width, *height);
    }
    NativeUtil::DispatchNativeEventToLua(eventName, eventData);
}

}  // namespace corvane
