#include <gmock/gmock.h>

#include <signal.h>

#include "support/child_process.h"
#include "support/system.h"

namespace corvane {
namespace {

using testing::HasSubstr;

// The program as a user runs it: the smallest game of the README, and the usage.
TEST(CorvaneProgramTest, TheSmallestGameIsOneScript) {
    const TemporaryFolder package;
    package.Write("assets/dev/platform/hall/script/main.lua.txt", R"(
print("Hello from the hall")
Host.Timer.DelayDo(1, function()
    print("A second later, frame " .. Host.Time.frameCount)
    Host.Application.Quit(3)
end))");
    const CommandResult run = Shell(BuiltFile("corvane") + " --headless --package " + package.path() +
                                    " --data " + (package / "data") + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "Hello from the hall\nA second later, frame 60\n");
}

TEST(CorvaneProgramTest, BadUsageEndsWithTwoAndOneLine) {
    const struct {
        const char* arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {"--frames", 2, "corvane: "}, {"--size 12", 2, "corvane: "}, {"--bogus", 2, "unknown option --bogus"},
        {"--version", 0, "corvane "}, {"--help", 0, "--headless"},
    };
    for (const auto& test : cases) {
        const CommandResult run = Shell(BuiltFile("corvane") + " " + test.arguments);
        EXPECT_EQ(run.exitCode, test.exitCode) << test.arguments;
        EXPECT_THAT(run.output, HasSubstr(test.output)) << test.arguments;
    }
}

// A signal asks for the orderly quit, which the frame loop runs; a main thread that is held in a call that
// never returns cannot, and the process ends all the same.
TEST(CorvaneProgramTest, TheFirstSignalEndsTheGame) {
    const struct {
        int signal;
        const char* script;
        std::optional<int> exitCode;  // none for an end by the signal
    } cases[] = {
        {SIGINT, "Host.Timer.DelayDo(0, function() print('ready') end)", 0},
        {SIGTERM, "Host.Timer.DelayDo(0, function() print('ready') end)", 0},
        {SIGTERM, "print('ready') io.read()", std::nullopt},
        {SIGINT, "print('ready') io.read()", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        const TemporaryFolder package;
        package.Write("assets/dev/platform/hall/script/main.lua.txt", test.script);
        ChildProcess game(
            {BuiltFile("corvane"), "--headless", "--package", package.path(), "--data", package / "data"});
        ASSERT_EQ(game.NextLine(), "ready");
        kill(game.pid(), test.signal);
        EXPECT_EQ(game.Wait(), test.exitCode);
        EXPECT_EQ(game.pid(), -1) << "the game still runs";
    }
}

// A game that starts itself again from inside its own start, or an environment that starts another from
// inside its own, meets the bound of nesting before the native stack ends, even on a small stack.
TEST(CorvaneProgramTest, EnvironmentsNestedWithoutEndStopAtOneClearError) {
    const char* const scripts[] = {
        "print('level') Host.Launch.RunGame()",
        R"(print('level')
Host.LuaEnvUtil.Init()
Host.LuaEnvUtil.LuaEnv:RunChunk("require 'Assets.dev.platform.hall.script.main'"))",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const TemporaryFolder package;
        package.Write("assets/dev/platform/hall/script/main.lua.txt", script);
        const CommandResult run =
            Shell("ulimit -s 1024 && exec " + BuiltFile("corvane") + " --headless --frames 2 --package " +
                  package.path() + " --data " + (package / "data") + " 2>&1");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr("level\n"));
        const std::string message = "stack overflow: scripts and the host call each other too deeply";
        const size_t first = run.output.find(message);
        EXPECT_NE(first, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(message, first + 1), std::string::npos) << "logged more than once";
    }
}

}  // namespace
}  // namespace corvane
