/*
 * Decodes the input as JSON in Lua and, when that gives a value, encodes it and decodes the result
 * again.
 */
#include "fuzz_target.h"
#include "script/script_env.h"

CORVANE_FUZZ_TARGET(rapidjson) {
    using namespace corvane;
    const LuaFunctionRef roundTrip(ScriptEnv::Current()->RunChunk(R"(
        local json = require("rapidjson")
        return function(text)
            local value = json.decode(text)
            if value ~= nil then json.decode(json.encode(value)) end
        end)"));
    roundTrip.Call(std::string(data));
}
