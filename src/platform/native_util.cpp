#include "platform/native_util.h"

#include <fmt/core.h>

#include "base/global.h"
#include "base/log.h"
#include "base/text.h"

namespace corvane {
namespace {

/// The live function of an entry. A dead one, left from a disposed environment, is dropped on the way.
LuaFunctionRef Live(std::map<int, NativeUtil::LuaFunctionGCInfo>& entries, int id) {
    const auto entry = entries.find(id);
    if (entry == entries.end()) return nullptr;
    if (entry->second.luaFunc) return entry->second.luaFunc;
    entries.erase(entry);
    return nullptr;
}

}  // namespace

NativeUtil::State& NativeUtil::state() {
    return Global<State>();
}

LuaFunctionRef NativeUtil::getLuaFunction(int luaFuncRefID) {
    State& registry = state();
    if (LuaFunctionRef function = Live(registry.notGCLuaFunctions, luaFuncRefID)) return function;
    return Live(registry.delayGCLuaFunctions, luaFuncRefID);
}

void NativeUtil::ClearAllLuaFunctionGCInfo() {
    state().delayGCLuaFunctions.clear();
    state().notGCLuaFunctions.clear();
}

void NativeUtil::DispatchNativeEventToLua(const std::string& eventName, const std::string& eventData) {
    // A copy: the callback may replace itself.
    const LuaFunctionRef callback = state().NativeLuaEventCallback;
    if (callback) callback.Call(eventName, eventData);
}

float NativeUtil::AnalysisGCTimeParams(const std::vector<Value>& args, std::vector<Value>& shinkArgs,
                                       bool& hasGcTimeParams) {
    hasGcTimeParams = false;
    shinkArgs = args;
    const Value* first = args.empty() ? nullptr : &args.front();
    if (!first || !first->IsString() || !first->AsString().starts_with(kGcTimePrefix)) {
        return state().LuaFunctionGCTime;
    }
    hasGcTimeParams = true;
    const std::string number = first->AsString().substr(std::string_view(kGcTimePrefix).size());
    const std::optional<float> seconds = ParseNumber<float>(number);
    if (!seconds) {
        Log::Error(
            fmt::format("Input string was not in a correct format: '{}' is no number of seconds", number));
        return state().LuaFunctionGCTime;
    }
    shinkArgs.assign(args.begin() + 1, args.end());
    return *seconds;
}

void NativeUtil::RunLuaFunctionGC() {
    State& registry = state();
    const Clock::time_point now = registry.now();
    std::vector<int> expired;
    for (const auto& [id, entry] : registry.delayGCLuaFunctions) {
        // Compared as an age, so that a keep-alive time of any size cannot overflow the clock.
        if (std::chrono::duration<double>(now - entry.addTime).count() > entry.gcTime) expired.push_back(id);
    }
    for (const int id : expired) registry.delayGCLuaFunctions.erase(id);
}

void NativeUtil::AddGCLuaFunction(float gcTime, const LuaFunctionRef& func) {
    State& registry = state();
    auto& entries = gcTime > 0 ? registry.delayGCLuaFunctions : registry.notGCLuaFunctions;
    const int id = func.Reference();
    const auto kept = entries.find(id);
    if (kept != entries.end() && kept->second.luaFunc) return;
    entries[id] = {func, registry.now(), gcTime};
}

}  // namespace corvane
