/*
 * Tests the game inside a host program's window, with the X server, the launcher process and the
 * pipe between them all real. Settings come first: a test fills `options` with the command line,
 * and starting the game reads it, joins the host's window, connects to the pipe and watches the
 * parent process. Messages move only while frames run, so every wait for a reply or a log line
 * drives frames as it waits. HostModeTest starts a correct host for each test, while
 * HostModeStartTest leaves the start to the test, so that it can give a wrong command line, window
 * or process.
 */
#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "crypto/base64.h"
#include "desktop/ipc_pipe.h"
#include "desktop/windows_platform.h"
#include "engine/scene/application.h"
#include "os/window_messages.h"
#include "support/child_process.h"
#include "support/host_test.h"
#include "support/x_server.h"

// After the test framework, whose names Xlib's macros would take.
#include <X11/Xlib.h>

namespace corvane {
namespace {

/// The game started by the test launcher, a program of its own that shows a 640x480 window and serves the
/// pipe. The game's window is a plain X window that appears after the command line has been read.
class HostModeTest : public HostTest {
protected:
    void SetUp() override {
        XServer::Start();
        // Set before the launcher starts, so that it inherits the same runtime folder that the
        // game uses.
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        launcher.emplace(std::vector<std::string>{BuiltFile("corvane_test_launcher"), "640", "480"});
        hostWindow = launcher->LineAfter("window ").value_or("");
        // The launcher must be serving its pipe before the game starts and tries to connect.
        ASSERT_TRUE(launcher->LineAfter("pipe "));

        // The window handle is found by its place as the third argument, and the id after
        // -parentPID also forms the pipe's name.
        options.launcherArguments = {"/opt/fish hall/corvane",
                                     "-key",
                                     hostWindow,
                                     "-launchParam",
                                     EncodeBase64(R"({"launchFrom":"Host"})"),
                                     "-parentPID",
                                     std::to_string(launcher->pid())};
        // Host mode needs a real game window to move, so the game must not run headless. This has
        // to be set before HostTest::SetUp starts the game.
        options.headless = false;
        HostTest::SetUp();
        // The game opened its own window, which host mode has put into the launcher's.
        gameWindow = os::GameWindow();
        ASSERT_NE(gameWindow, 0u);
        // Records each message that reaches the scripts. The name "boom" makes the handler fail on
        // purpose, for the test of bad messages.
        Run(R"(
            events, note = recorder()
            Host.NativeUtil.NativeLuaEventCallback = function(name, data)
                if name == "boom" then error("the script fails") end
                note(name, data)
            end)");
    }

    void TearDown() override { HostTest::TearDown(); }

    /// What the launcher says next after `prefix`, while the game runs.
    std::string Await(const std::string& prefix) {
        // Frames must go on while waiting, or the game would neither read nor answer. "(nothing)"
        // stands for no line, so that a failed comparison shows it.
        return launcher->LineAfter(prefix, [this] { Frames(); }).value_or("(nothing)");
    }

    void Send(const std::string& message) {
        // Waits for the launcher's confirmation, so the message has been sent before the test goes
        // on.
        launcher->Send("send " + message);
        EXPECT_EQ(Await("sent"), "");
    }

    /// The game's window as the launcher sees it among its children.
    std::string Child() {
        launcher->Send("children");
        return Await("child ");
    }

    /// Runs frames until a line with `text` has been logged, and gives the lines logged until then.
    std::vector<std::string> LogUntil(const std::string& text) {
        std::vector<std::string> lines;
        // TakeLog empties the log, so the lines are gathered here and the caller can check the
        // earlier ones too. After 5000 frames with a pause of 1 ms each, the test fails instead of
        // hanging.
        for (int frame = 0; frame < 5000; ++frame) {
            for (std::string& line : TakeLog()) lines.push_back(std::move(line));
            if (std::ranges::any_of(lines,
                                    [&](const std::string& line) { return line.find(text) != line.npos; })) {
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames();
        }
        ADD_FAILURE() << "never logged: " << text;
        return lines;
    }

    // Declared before `launcher`, so it is destroyed after it: the folder outlives the process
    // that uses it.
    TemporaryFolder runtime;
    std::optional<ChildProcess> launcher;
    std::string hostWindow;
    os::WindowHandle gameWindow = 0;
};

TEST_F(HostModeTest, LivesInTheLaunchersWindowAndTalksWithIt) {
    // The game speaks first: PipeConnect is the first message that the launcher gets.
    EXPECT_EQ(Await("got "), R"({"eventName":"PipeConnect","eventData":""})");
    EXPECT_EQ(Child(), std::to_string(gameWindow) + " 0 0 640 480");
    EXPECT_EQ(Eval<std::string>("Host.Screen.width .. 'x' .. Host.Screen.height"), "640x480");
    EXPECT_THAT(startLog, Contains("[info] SetWindowLong fail!")) << "the host's window is not the game's";

    // The size changes both the game's screen and its window inside the launcher's; the unknown
    // member `extra` does no harm.
    Send(R"({"eventName":"WM_SIZE","eventData":"800X600","extra":1})");
    RunUntil("Host.Screen.width == 800 and Host.Screen.height == 600");
    EXPECT_EQ(Child(), std::to_string(gameWindow) + " 0 0 800 600");
    EXPECT_THAT(TakeLog(), Contains("[info] IPCEventProcess.OnReceiveMessageIPC:WM_SIZE eventData=800X600"));

    Send(R"({"eventName":"ping"})");
    LogUntil("[info] IPCEventProcess.OnReceiveMessageIPC:ping eventData=");
    // A valid WM_SIZE goes on to the scripts after host mode has used it, and missing eventData
    // arrives as an empty text.
    Run(R"(eq(events, {"WM_SIZE 800X600", "ping "}))");

    Run(R"(Host.WindowsPlatform.SendMessageToCocos("hello", "wörld"))");
    EXPECT_EQ(Await("got "), R"({"eventName":"hello","eventData":"wörld"})");
}

TEST_F(HostModeTest, MembersThatAreNoStringsReachTheScriptsAsTheirJsonText) {
    // Takes the PipeConnect message, which shows that the connection stands before anything is
    // sent.
    Await("got ");
    Send(R"({"eventName":5,"eventData":[1, 2]})");
    Send(R"({"eventName":true,"eventData":{"a":null}})");
    Send(R"({"eventName":"x","eventData":null})");
    Send(R"({"eventName":null,"eventData":"refused"})");
    // Messages are handled in order, so once "mark" is logged the ones before it are done. The
    // array arrives as compact JSON, null data as empty text, and a null name is refused with a
    // warning.
    Send(R"({"eventName":"mark"})");
    EXPECT_THAT(LogUntil("OnReceiveMessageIPC:mark"),
                Contains(R"([warning] error message in IPCPipe:{"eventName":null,"eventData":"refused"})"));
    Run(R"(eq(events, {"5 [1,2]", 'true {"a":null}', "x ", "mark "}))");
}

TEST_F(HostModeTest, SurvivesWhatTheLauncherGetsWrong) {
    Await("got ");
    // With its 9000 letters this message is not delivered, and it costs two warnings instead of
    // one.
    const std::string big = R"({"eventName":"big","eventData":")" + std::string(9000, 'a') + R"("})";
    // With the number of warnings for each, and whether the handler of host mode sees it.
    const std::tuple<std::string, int, bool> cases[] = {
        {"not json", 1, false},
        {R"({"eventData":"x"})", 1, false},
        {R"({"eventName":"","eventData":"x"})", 1, false},
        {big, 2, false},
        {R"({"eventName":"WM_SIZE","eventData":"1280x720"})", 1, true},
        {R"({"eventName":"WM_SIZE","eventData":"0X600"})", 1, true},
        {R"({"eventName":"WM_SIZE","eventData":"99999X600"})", 1, true},
        {R"({"eventName":"WM_SIZE","eventData":"-5X-5"})", 1, true},
        {R"({"eventName":"boom"})", 1, false},
    };
    // Drops the lines of the start, which would spoil the counts of the first case.
    TakeLog();
    for (const auto& [message, warnings, handled] : cases) {
        Send(message);
        // The mark bounds the lines that belong to this case, and also shows that the pipe still
        // works after the bad message.
        Send(R"({"eventName":"mark"})");
        const auto lines = LogUntil("OnReceiveMessageIPC:mark");
        const auto count = [&](const char* start) {
            return std::ranges::count_if(lines,
                                         [&](const std::string& line) { return line.starts_with(start); });
        };
        EXPECT_EQ(count("[warning]"), warnings) << message;
        // `handled` is compared as a number: true asks for exactly one such line, false for none.
        EXPECT_EQ(count("[info] IPCEventProcess.OnReceiveMessageIPC:WM_SIZE"), handled) << message;
    }
    // Nine cases, nine marks and nothing else: the WM_SIZE messages with unusable sizes do not
    // reach the scripts, and the failing handler does not stop later events.
    Run(R"(
        eq(#events, 9)
        for i, event in ipairs(events) do eq(event, "mark ") end)");

    Send(R"({"eventData":"x"})");
    EXPECT_THAT(LogUntil("error message"),
                Contains(R"([warning] error message in IPCPipe:{"eventData":"x"})"));
    // None of the bad sizes changed the screen, including "1280x720", whose small x is not the
    // separator.
    EXPECT_EQ(Eval<std::string>("Host.Screen.width .. 'x' .. Host.Screen.height"), "640x480");

    // Eight mebibytes are more than the pipe takes in one message, so it is dropped with a single
    // warning.
    Run(R"(Host.WindowsPlatform.SendMessageToCocos("huge", ("x"):rep(8 * 1024 * 1024)))");
    EXPECT_THAT(TakeLog(), ElementsAre(AllOf(StartsWith("[warning] IPCPipe: a message of "),
                                             HasSubstr(" bytes is longer than the pipe carries; dropped"))));

    launcher->Send("deaf");
    Await("deaf");
    // The launcher has stopped reading. About 8 MB in small messages fill what the pipe can hold,
    // and the game has to give up with a warning instead of blocking in the send.
    Run(R"(for i = 1, 2000 do Host.WindowsPlatform.SendMessageToCocos("flood", ("x"):rep(4000)) end)");
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("the host takes no more messages")));
}

TEST_F(HostModeTest, EndsWhenTheLauncherEnds) {
    Await("got ");
    launcher->Kill();
    // The game notices the end of its parent while frames run, so the loop goes on until an exit
    // code is set or 5000 frames have passed.
    for (int frame = 0; frame < 5000 && !Application::exitCode(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames();
    }
    EXPECT_EQ(Application::exitCode(), 0);
    EXPECT_THAT(TakeLog(), Contains("[info] 监听到父进程已退出"));
}

/// Host mode started by each test with a command line of its own, as the host program may get it right or
/// wrong.
class HostModeStartTest : public HostTest {
protected:
    // HostTest::SetUp is not called here, since each test must fill `options.launcherArguments`
    // before it calls StartGame.
    void SetUp() override {
        XServer::Start();
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        display = XOpenDisplay(nullptr);
    }
    void TearDown() override {
        // Closing the connection also destroys the windows that the test made through it.
        XCloseDisplay(display);
        HostTest::TearDown();
    }

    /// A plain 300x200 window of the test's own, for a host's.
    std::string PlainWindow() const {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
        // Waits until the server has made the window. The game asks for it over another connection
        // and might otherwise come too early.
        XSync(display, False);
        return std::to_string(window);
    }

    /// The test launcher, once it shows its window and serves its pipe; gives that window.
    std::string StartLauncher(std::optional<ChildProcess>& launcher) {
        launcher.emplace(std::vector<std::string>{BuiltFile("corvane_test_launcher"), "640", "480"});
        // The window line comes before the pipe line, and each LineAfter reads on from the last,
        // so this order must stay.
        const auto window = launcher->LineAfter("window ");
        EXPECT_TRUE(window && launcher->LineAfter("pipe "));
        return window.value_or("");
    }

    /// The command line that a host gives the game.
    void HostCommandLine(const std::string& window, const std::string& parentPID) {
        // The key before the window is "-k" here and "-key" in the other class: only the position
        // of the handle counts.
        options.launcherArguments = {
            "corvane",    "-k",     window, "-launchParam", EncodeBase64(R"({"launchFrom":"Host"})"),
            "-parentPID", parentPID};
    }

    TemporaryFolder runtime;
    Display* display = nullptr;
};

TEST_F(HostModeStartTest, ACommandLineThatTheHostGotWrongIsAnError) {
    const std::string window = PlainWindow();
    const std::string host = EncodeBase64(R"({"launchFrom":"Host"})");
    // Gives the id of a process that has already ended, for a parent that is not there.
    ChildProcess ended({"/bin/true"});
    const std::string gone = std::to_string(ended.pid());
    ended.Kill();

    // The cases get further one by one: no handle, a handle that is not decimal, a parent that
    // does not run, and a parent text whose slashes cannot be part of a pipe name.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"corvane", "-launchParam", host}, "host mode needs the host's window handle as the third argument"},
        {{"corvane", "-k", "0x1f", "-launchParam", host}, "as the third argument, not '0x1f'"},
        {{"corvane", "-k", window, "-launchParam", host, "-parentPID", gone}, "there is no process " + gone},
        {{"corvane", "-k", window, "-launchParam", host, "-parentPID", "/../x"},
         "'dwkorPipe/../x' is no name"},
    };
    for (const auto& [arguments, error] : cases) {
        options.launcherArguments = arguments;
        StartGame();
        const auto log = TakeLog();
        EXPECT_THAT(log, Contains(AllOf(StartsWith("[error] "), HasSubstr(error)))) << error;
        // Exactly one error for each case: the first failure must not draw others after it.
        EXPECT_EQ(
            std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("[error]"); }),
            1);
    }
    // 300 is the width of PlainWindow, so the game had taken the window's size before the pipe
    // name was refused.
    EXPECT_EQ(Eval<int>("Host.Screen.width"), 300) << "the last start came as far as the pipe";
}

TEST_F(HostModeStartTest, WhatTheGameSendsGoesAfterPipeConnectOrNotAtAll) {
    std::optional<ChildProcess> started;
    const std::string window = StartLauncher(started);
    ChildProcess& launcher = *started;
    HostCommandLine(window, std::to_string(launcher.pid()));
    StartGame();
    // The reader has connected, but no frame has run: the game has not said PipeConnect yet.
    ASSERT_TRUE(launcher.LineAfter("connected"));
    // Sent too soon, this message is dropped, not kept for later: the launcher gets PipeConnect
    // and then "late", with no "early" in between.
    Run(R"(Host.WindowsPlatform.SendMessageToCocos("early", ""))");
    EXPECT_EQ(launcher.LineAfter("got ", [this] { Frames(); }),
              R"({"eventName":"PipeConnect","eventData":""})");
    Run(R"(Host.WindowsPlatform.SendMessageToCocos("late", ""))");
    EXPECT_EQ(launcher.LineAfter("got ", [this] { Frames(); }), R"({"eventName":"late","eventData":""})");
}

TEST_F(HostModeStartTest, TheParentProcessIdIsReadAsADecimalNumber) {
    const std::string window = PlainWindow();
    struct Case {
        std::string parentPID;  ///< "<pid>" stands for the id of a running process that the case ends.
        std::string pipe;       ///< The pipe's name after "dwkorPipe", the same with "<pid>".
        std::string warning;    ///< Empty when the game watches the process.
    };
    // A plus sign, a space or zeros before the number are accepted, yet the pipe's name keeps the
    // text as written. "-1" has a leading dash, so it becomes a key of its own and leaves
    // -parentPID without a value. 2147483648 is one more than a signed 32-bit number holds.
    const Case cases[] = {
        {"<pid>", "<pid>", ""},
        {"+<pid>", "+<pid>", ""},
        {" <pid>", " <pid>", ""},
        {"000<pid>", "000<pid>", ""},
        {"-1", "", "-parentPID has no value"},
        {"", "", "-parentPID '' is no process id"},
        {"<pid>x", "<pid>x", "-parentPID '<pid>x' is no process id"},
        {"2147483648", "2147483648", "-parentPID '2147483648' is no process id"},
        {"0x10", "0x10", "-parentPID '0x10' is no process id"},
    };
    const auto withPid = [](std::string text, pid_t pid) {
        // Replaces the five characters of "<pid>"; a text without them comes back unchanged.
        if (const size_t at = text.find("<pid>"); at != text.npos) text.replace(at, 5, std::to_string(pid));
        return text;
    };
    for (const Case& test : cases) {
        // The process only has to stay alive while the game starts; it serves no pipe.
        ChildProcess host({"/bin/sleep", "60"});
        HostCommandLine(window, withPid(test.parentPID, host.pid()));
        StartGame();
        const std::shared_ptr<IPCPipe>& pipe = WindowsPlatform::state().pipe;
        ASSERT_TRUE(pipe) << test.parentPID;
        EXPECT_EQ(pipe->pipeName(), "dwkorPipe" + withPid(test.pipe, host.pid())) << test.parentPID;
        const auto log = TakeLog();
        if (!test.warning.empty()) {
            EXPECT_THAT(log, ElementsAre(StartsWith("[warning] " + withPid(test.warning, host.pid()))))
                << test.parentPID;
            // With a bad id no process is watched, so there is no ending of the game to wait for.
            continue;
        }
        // An id that was understood starts the watch without a line in the log.
        EXPECT_THAT(log, IsEmpty()) << test.parentPID;
        host.Kill();
        for (int frame = 0; frame < 5000 && !Application::exitCode(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames();
        }
        EXPECT_EQ(Application::exitCode(), 0) << test.parentPID << " is watched";
    }
}

// A host window that is not there, cannot hold the game's window or has a size that the game cannot take
// costs the game its place or size, after a warning: the game still connects and ends with the host.
TEST_F(HostModeStartTest, AHostWindowThatCannotTakeTheGameLeavesTheSizeButNotTheHost) {
    const Window root = DefaultRootWindow(display);
    const auto id = [](XID handle) { return std::to_string(handle); };
    // A pixmap has a size that can be read but is no window, so the failure comes only when the
    // game's window is to be put into it.
    const std::string pixmap = id(XCreatePixmap(display, root, 64, 64, DefaultDepth(display, 0)));
    XSetWindowAttributes attributes{};
    // An InputOnly window can be measured too, but X does not let it hold a window that draws.
    const std::string inputOnly =
        id(XCreateWindow(display, root, 0, 0, 300, 200, 0, 0, InputOnly, CopyFromParent, 0, &attributes));
    const std::string wide = id(XCreateSimpleWindow(display, root, 0, 0, 16385, 200, 0, 0, 0));
    // All three must exist on the server before the game, with its own connection, looks at them.
    XSync(display, False);
    const std::pair<std::string, std::string> cases[] = {
        {"4242", "cannot read the size of the host's window 4242: the game keeps its own size"},
        {pixmap, "cannot put the game's window into the host's window " + pixmap +
                     ": the game keeps its own place and size"},
        {inputOnly, "cannot put the game's window into the host's window " + inputOnly +
                        ": the game keeps its own place and size"},
        {wide, "16385X200 of the host's window " + wide + " is no size for the game: it keeps its own size"},
    };
    for (const auto& [window, warning] : cases) {
        SCOPED_TRACE(window);
        std::optional<ChildProcess> started;
        StartLauncher(started);
        ChildProcess& launcher = *started;
        // The game needs a window of its own here, otherwise there would be nothing to put into
        // the host's.
        options.headless = false;
        HostCommandLine(window, std::to_string(launcher.pid()));
        StartGame();
        EXPECT_THAT(TakeLog(), Contains("[warning] " + warning));
        // The game keeps the width from the options and takes neither the pixmap's 64 nor the wide
        // window's 16385.
        EXPECT_EQ(Eval<int>("Host.Screen.width"), options.width);

        EXPECT_EQ(launcher.LineAfter("got ", [this] { Frames(); }),
                  R"({"eventName":"PipeConnect","eventData":""})");
        launcher.Kill();
        // This wait is bounded by 30 seconds of real time instead of a number of frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Application::exitCode() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames();
        }
        EXPECT_EQ(Application::exitCode(), 0) << "the watch of the host ends the game";
    }
}

}  // namespace
}  // namespace corvane
