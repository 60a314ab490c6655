#include "fuzz_target.h"
#include "script/script_env.h"

// The input is read as a message of the descriptor types that come with the library, which are rich and
// recursive, encoded again, and then offered as a descriptor set of its own.
CORVANE_FUZZ_TARGET(pb) {
    using namespace corvane;
    const LuaFunctionRef roundTrip(ScriptEnv::Current()->RunChunk(R"(
        return function(bytes)
            package.loaded.pb = nil
            local pb, type = require("pb"), "google.protobuf.FileDescriptorSet"
            pb.load("")
            local value = pb.decode(type, bytes)
            if value ~= nil then assert(pb.decode(type, pb.encode(type, value))) end
            pb.load(bytes)
        end)"));
    roundTrip.Call(std::string(data));
}
