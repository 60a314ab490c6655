#include <gmock/gmock.h>

#include <signal.h>

#include "net/loopback_http_server.h"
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
        EXPECT_EQ(game.Wait(std::chrono::seconds(5)), test.exitCode);
        EXPECT_EQ(game.pid(), -1) << "the game still runs 5 s after the signal";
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

// Java threads that keep sending while the game ends, and after it, reach nothing: the process ends with
// the game's own code and no fault. The leak check is off, as it cannot walk the Java VM's stacks.
TEST(CorvaneProgramTest, JavaThreadsThatOutliveTheGameReachNothing) {
    const TemporaryFolder package;
    package.Write("assets/dev/platform/hall/script/main.lua.txt", R"(
local late = 0
function onJava(text)
    if text ~= "late" then return end
    late = late + 1
    if late == 50 then
        Host.Application.Quit(4)
        Host.LuaEnvUtil.Clear()
    end
end
local Android = Host.AndroidUtil
print(Android.CallStaticMethod("com.quelt.probe.Flood", "start", "(I)I", 2000))
print(Android.CallStaticMethod("com.quelt.probe.Flood", "forever", "()I")))");
    for (int run = 0; run < 3; ++run) {
        const CommandResult game =
            Shell("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " + BuiltFile("corvane") +
                  " --headless --package " + package.path() + " --data " + (package / "data") + " --java " +
                  BuiltFile("corvane.jar") + ":" + BuiltFile("corvane-tests.jar") + " 2>&1");
        EXPECT_EQ(game.exitCode, 4) << game.output;
        EXPECT_THAT(game.output, HasSubstr("true\t1\n"));
        EXPECT_THAT(game.output, HasSubstr("true\t2\n"));
        EXPECT_THAT(game.output, testing::Not(HasSubstr("Sanitizer"))) << game.output;
    }
}

// Java threads that call the game as fast as they can are held to the pace of its frames: each frame takes
// a few thousand of their calls at most, and the frames go on.
TEST(CorvaneProgramTest, JavaThreadsThatCallWithoutPauseLeaveTheFramesGoing) {
    const TemporaryFolder package;
    package.Write("assets/dev/platform/hall/script/main.lua.txt", R"(
local calls, before, most = 0, 0, 0
-- Each call takes longer than the threads take to make the next.
function onJava()
    calls = calls + 1
    local start = os.clock()
    while os.clock() - start < 0.00002 do end
end
print(Host.AndroidUtil.CallStaticMethod("com.quelt.probe.Flood", "storm", "()I"))
Host.Timer.RepeatDo(0, 0, -1, function()
    most, before = math.max(most, calls - before), calls
    if calls < 50000 then return end
    -- A few thousand, and a few more from threads that waited for room as long as they do.
    print(most <= 2 * 4096 and "each frame took a few" or "a frame took " .. most)
    Host.Application.Quit(6)
end))");
    const CommandResult game = Shell(
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout 120 " + BuiltFile("corvane") +
        " --headless --package " + package.path() + " --data " + (package / "data") + " --java " +
        BuiltFile("corvane.jar") + ":" + BuiltFile("corvane-tests.jar") + " 2>&1");
    EXPECT_EQ(game.exitCode, 6) << game.output;
    EXPECT_THAT(game.output, HasSubstr("true\t3\neach frame took a few\n"));
}

// Past the file-size limit, which stands for a full disk, every writer reports its failure and the game
// goes on to its own end; what was there before stays as it was.
TEST(CorvaneProgramTest, WritersPastTheFileSizeLimitFailAndKeepWhatWasThere) {
    // Bytes that do not compress, so that the archive outgrows the limit too.
    std::string big(20000, '\0');
    uint32_t state = 1;
    for (char& byte : big) byte = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    LoopbackHttpServer server(
        [&](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{.body = big}; });
    const TemporaryFolder package;
    const std::string files = package / "files/";
    const std::string old = "what was there";
    const char* const kept[] = {"out.txt", "copy.bin", "out.zip", "shot.png", "unzipped/big.bin"};
    for (const char* name : kept) package.Write(std::string("files/") + name, old);
    package.Write("files/big.bin", big);
    ASSERT_EQ(Shell("cd " + files + " && zip -q0 source.zip big.bin").exitCode, 0);
    package.Write("assets/dev/platform/hall/script/main.lua.txt",
                  "local files, url = '" + files + "', '" + server.Url("/file") + "'\n" + R"(
local big = string.rep("y", 20000)
local writers = {
    {"write", function() return Host.FileUtil.WriteStringToExternalFile(files .. "out.txt", big) end},
    {"copy", function() return Host.FileUtil.CopyFile(files .. "big.bin", files .. "copy.bin") end},
    {"store", function()
        local store = Host.UserDefault.CreateFromFilePath(files .. "store.xml")
        store:SetStringForKey("key", big)
        store:Save()
    end},
    {"preferences", function()
        Host.PlayerPrefsExt.SetStringExt("key", big)
        Host.PlayerPrefsExt.SaveExt()
    end},
    {"zip", function() return Host.Unzip.Zip({files .. "big.bin"}, files .. "out.zip") end},
    {"unzip", function() return Host.Unzip.UnzipFile(files .. "source.zip", files .. "unzipped") end},
    {"screenshot", function() Host.RenderPipeline.SaveScreenshot(files .. "shot.png") end},
}
for _, writer in ipairs(writers) do
    local ok, result = pcall(writer[2])
    print(writer[1], (ok and result ~= false) and "succeeded" or "failed")
end
Host.HttpUtil.DownloadFile(url, files .. "download.bin", 0, function(event)
    if event ~= "trans" then print("download", event) end
end)
Host.Timer.DelayDo(0, function() Host.Application.Quit(5) end))");
    const CommandResult run =
        Shell("ulimit -f 8 && exec " + BuiltFile("corvane") + " --headless --size 640x400 --package " +
              package.path() + " --data " + (package / "data") + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_EQ(run.output,
              "write\tfailed\ncopy\tfailed\nstore\tfailed\npreferences\tfailed\nzip\tfailed\nunzip\tfailed\n"
              "screenshot\tfailed\nhttp writeToFilecannot write " +
                  files + "download.bin: File too large\ndownload\tunknowError\n");
    for (const char* name : kept) EXPECT_EQ(Shell("cat " + files + name).output, old) << name;
    // No temporary file is left, and the download keeps what it got, to resume from.
    EXPECT_EQ(Shell("ls -A " + files).output,
              "big.bin\ncopy.bin\ndownload.bin\nout.txt\nout.zip\nshot.png\nsource.zip\nunzipped\n");
}
}  // namespace
}  // namespace corvane
