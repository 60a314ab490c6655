/*
 * Runs the game utilities without a Java VM, where fallback values and log lines take the place of
 * errors, and sends native events to the script callback.
 */
#include "support/host_test.h"

namespace corvane {
namespace {

using GameUtilTest = HostTest;

TEST_F(GameUtilTest, WithoutJavaEveryCallFailsQuietly) {
    // The pattern for the MAC address accepts an empty string as well as hexadecimal digits.
    Run(R"(
        local Game = Host.GameUtil
        eq({Game.GetVersionCode(), Game.GetChannelName(), Game.IsInstalledApp("sh"), Game.RunExecutable("/bin/sh")},
           {-1, nil, false, false})
        eq({Host.AndroidUtil.IsExitStaticMethod("com.quelt.base.util.AppUtil", "restart", "()Z")}, {false})
        assert(Game.GetMacAddress():find("^%x*$"))
        eq({Host.Seed.TESKRON_VERSION_CODE, Host.Seed.TESKRON_APP_NAME}, {25030601, "Corvane"}))");
    const auto log = TakeLog();
    ASSERT_THAT(log, testing::SizeIs(6));
    EXPECT_EQ(log[0],
              "[info] CallStaticMethod(className:com.quelt.base.util.AppUtil, methodName:getVersionCode, "
              "methodSignature:()J)");
    EXPECT_EQ(log[1], "[info] CallStaticMethod Error:ErrorClassNotFound");
}

TEST_F(GameUtilTest, NativeEventsReachTheScriptCallbackOnly) {
    // An event sent before a callback is set is dropped without an error. Empty names and empty
    // data are passed on as they are, and an error raised in the callback comes back to the script
    // that dispatched the event.
    Run(R"(
        local Native = Host.NativeUtil
        Native.DispatchNativeEventToLua("dropped", "")
        calls, note = recorder()
        Native.NativeLuaEventCallback = function(name, data) note(name, "[" .. data .. "]") end
        Native.DispatchNativeEventToLua("pipe", "")
        Native.DispatchNativeEventToLua("", "data")
        eq(calls, {"pipe []", " [data]"})
        Native.NativeLuaEventCallback = function() error("refused") end
        fails("refused", Native.DispatchNativeEventToLua, "a", "b"))");
    // An environment made anew leaves the old callback behind; events are then dropped.
    Run("Host.LuaEnvUtil.Init()");
    Run(R"(Host.NativeUtil.DispatchNativeEventToLua("after", "restart"))");
}

}  // namespace
}  // namespace corvane
