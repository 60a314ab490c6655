#pragma once

#include <chrono>
#include <map>

#include "script/lua_refs.h"

namespace corvane {

/// The base of the platform bridges. It keeps the script functions that native code holds by id alive for
/// a time chosen per call, and hands native events to the script.
///
/// Entries and the event callback survive a new environment; a handle into a disposed one counts as absent.
class NativeUtil {
public:
    using Clock = std::chrono::system_clock;

    struct LuaFunctionGCInfo {
        LuaFunctionRef luaFunc;
        Clock::time_point addTime;
        float gcTime = 0;
    };

    struct State {
        LuaFunctionRef NativeLuaEventCallback;
        float LuaFunctionGCTime = 100;
        std::map<int, LuaFunctionGCInfo> delayGCLuaFunctions;
        std::map<int, LuaFunctionGCInfo> notGCLuaFunctions;
        /// What the entries age by; tests may replace it.
        Clock::time_point (*now)() = Clock::now;
    };
    static State& state();

    static constexpr bool NativeLuaEventCallbackTag = true;
    static constexpr const char* kGcTimePrefix = "gcTime=";

    /// The kept function of that id, permanent entries first; null when it is not kept.
    static LuaFunctionRef getLuaFunction(int luaFuncRefID);
    static void ClearAllLuaFunctionGCInfo();
    /// Calls the event callback with the two texts; a script error reaches the caller.
    static void DispatchNativeEventToLua(const std::string& eventName, const std::string& eventData);

    // The steps of one native call, in this order.
    /// The keep-alive seconds that a leading "gcTime=N" sets, and the arguments without it.
    static float AnalysisGCTimeParams(const std::vector<Value>& args, std::vector<Value>& shinkArgs,
                                      bool& hasGcTimeParams);
    /// Drops the timed entries whose time has passed.
    static void RunLuaFunctionGC();
    /// A time above 0 is timed, any other permanent. An entry that is kept already stays as it is.
    static void AddGCLuaFunction(float gcTime, const LuaFunctionRef& func);
};

}  // namespace corvane
