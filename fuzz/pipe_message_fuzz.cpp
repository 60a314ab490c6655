#include <memory>

#include "desktop/ipc_pipe.h"
#include "fuzz_target.h"
#include "script/script_env.h"

// A message from the host program, handled as host mode handles it, with a script that takes every event.
CORVANE_FUZZ_TARGET(pipe_message) {
    using namespace corvane;
    ScriptEnv::Current()->RunChunk(R"(
        Host.NativeUtil.NativeLuaEventCallback = function(name, data) assert(#name > 0 and type(data) == "string") end
    )");
    const auto pipe = std::make_shared<IPCPipe>("dwkorPipe");
    pipe->receiveMessageCallback.emplace_back(IPCEventProcess::OnReceiveMessageIPC);
    pipe->OnReceiveMessage(std::string(data));
}
