#include <gmock/gmock.h>

#include "crypto/base64.h"
#include "support/child_process.h"
#include "support/system.h"
#include "support/x_server.h"

namespace corvane {
namespace {

// The program itself, started in host mode as the host program starts it, with a script that answers every
// event of the host.
TEST(HostProgramTest, AnswersTheLauncherAndEndsWithIt) {
    XServer::Start();
    const TemporaryFolder runtime;
    const TemporaryFolder package;
    const TemporaryFolder data;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    // What the hall sends at its start goes after PipeConnect, or is dropped while there is no connection.
    package.Write("assets/dev/platform/hall/script/main.lua.txt", R"(
        Host.WindowsPlatform.SendMessageToCocos("hello", "world")
        Host.NativeUtil.NativeLuaEventCallback = function(name, data)
            local size = Host.Screen.width .. "x" .. Host.Screen.height
            Host.WindowsPlatform.SendMessageToCocos("echo", name .. " " .. data .. " " .. size)
        end)");

    ChildProcess launcher({BuiltFile("corvane_test_launcher"), "400", "300"});
    const auto window = launcher.LineAfter("window ");
    ASSERT_TRUE(window);
    ChildProcess game({BuiltFile("corvane"), "-key", *window, "-launchParam",
                       EncodeBase64(R"({"launchFrom":"Host"})"), "-parentPID", std::to_string(launcher.pid()),
                       "--headless", "--package", package.path(), "--data", data.path()});

    EXPECT_EQ(launcher.LineAfter("got "), R"({"eventName":"PipeConnect","eventData":""})");
    const std::string echo = R"(got {"eventName":"echo")";
    launcher.Send(R"(send {"eventName":"hello","eventData":"hall"})");
    EXPECT_EQ(launcher.LineAfter(echo), R"(,"eventData":"hello hall 400x300"})");
    launcher.Send(R"(send {"eventName":"WM_SIZE","eventData":"500X400"})");
    EXPECT_EQ(launcher.LineAfter(echo), R"(,"eventData":"WM_SIZE 500X400 500x400"})");

    launcher.Kill();
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace corvane
