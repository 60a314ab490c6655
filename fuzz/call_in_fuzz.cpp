#include "fuzz_target.h"
#include "host/global_object.h"
#include "platform/native_util.h"
#include "script/script_env.h"

// A text that native code sends to call a script function, by its kept id or by its global name, with the
// argument as text and as a value. The functions look at what they get, as a game's would.
CORVANE_FUZZ_TARGET(call_in) {
    using namespace corvane;
    const LuaFunctionRef callback(ScriptEnv::Current()->RunChunk(R"(
        local json = require("rapidjson")
        local function look(value)
            if type(value) == "table" then json.encode(value) end
            return tostring(value)
        end
        OnPay, onResult = look, look
        return function(...) assert(select("#", ...) <= 1) look(...) end)"));
    NativeUtil::AddGCLuaFunction(0, callback);
    const std::string text(data);
    try {
        GlobalObject::CallLuaFunction(text);
        GlobalObject::CallLuaFunctionWithValue(text);
    } catch (const Error&) {
    }
    try {
        GlobalObject::CallLuaGlobalFunction(text);
    } catch (const Error&) {
    }
    GlobalObject::CallLuaGlobalFunctionWithValue(text);
    NativeUtil::ClearAllLuaFunctionGCInfo();
}
