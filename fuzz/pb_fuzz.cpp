#include "fuzz_target.h"
#include "script/script_env.h"

// The input is read as a message of the descriptor types that come with the library, which are rich and
// recursive, encoded again, and then offered as a descriptor set of its own.
CORVANE_FUZZ_TARGET(pb) {
    using namespace corvane;
    const LuaFunctionRef roundTrip(ScriptEnv::Current()->RunChunk(R"(
        return function(bytes)
            local ok, message = pcall(function()
                local pb, type = require("pb"), "google.protobuf.FileDescriptorSet"
                pb.load("")
                local value = pb.decode(type, bytes)
                if value ~= nil then assert(pb.decode(type, pb.encode(type, value))) end
                pb.load(bytes)
            end)
            -- The loaded types belong to the module, which goes with this input.
            package.loaded.pb = nil
            collectgarbage()
            if not ok then error(message, 0) end
        end)"));
    roundTrip.Call(std::string(data));
}
