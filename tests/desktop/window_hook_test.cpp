/*
 * Checks how the desktop layer finds the game's window, puts its hook on it and turns window
 * messages into pause callbacks and an exit code. The fixtures start an X server and open a
 * connection of their own; through it the tests act on windows as a window manager would. Effects
 * arrive later, so the tests run frames until the scripts or the noted messages show them. A
 * window has to exist, and be handed over where messages are to be noted, before
 * WindowsPlatform::Start looks for it.
 */
#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <unistd.h>

#include "desktop/windows_platform.h"
#include "engine/scene/application.h"
#include "os/window_messages.h"
#include "support/host_test.h"
#include "support/x_server.h"

// After the test framework, whose names Xlib's macros would take.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvane {
namespace {

/// A game whose window is a plain X window, handed over as the game's window code does.
class WindowHookTest : public HostTest {
protected:
    void SetUp() override {
        XServer::Start();
        // Opened before the host starts and closed after it ends: the X server destroys a client's
        // windows when its connection closes, and these windows must outlast the host that hooks
        // them.
        display = XOpenDisplay(nullptr);
        HostTest::SetUp();
    }

    void TearDown() override {
        HostTest::TearDown();
        XCloseDisplay(display);
    }

    // Without a parent the window goes under the root window and is top-level. The process id is
    // only a property, so Make(None, 4711) passes for a window of another process, and an empty
    // `pid` leaves the property off.
    Window Make(Window parent = None, std::optional<long> pid = getpid()) {
        const Window window = XCreateSimpleWindow(display, parent ? parent : DefaultRootWindow(display), 0, 0,
                                                  200, 100, 0, 0, 0);
        if (pid) {
            // Xlib takes data of format 32 as an array of long, even where long has 64 bits, which
            // is why `pid` is a long.
            XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&*pid), 1);
        }
        // Waits until the server has carried out the requests, so that a search over another
        // connection finds the window together with its process id.
        XSync(display, False);
        return window;
    }

    /// Makes `window` the game's, with a procedure that notes what reaches it and answers 42.
    void HandOver(Window window) {
        // The answer 42 lets a test tell that this procedure replied, as failed calls give 0. The
        // last parameter is not noted.
        os::SetGameWindow(window, [this](os::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
            reached.push_back(std::to_string(message) + " " + std::to_string(wParam));
            return intptr_t(42);
        });
    }

    /// Sets WM_STATE as a window manager does when it minimises or restores a window.
    void SetState(Window window, long state) {
        const Atom atom = XInternAtom(display, "WM_STATE", False);
        // The property holds two values, the state and the icon window, here none.
        const long value[] = {state, None};
        XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
        XSync(display, False);
    }

    Display* display = nullptr;
    // Messages in order of arrival, each as its number and wParam in decimal, such as "5 1".
    std::vector<std::string> reached;
};

// The three windows made first each miss one condition: `foreign` has another process id, its
// child has a parent, and `owned` has an owner. So the search gives 0 until `first` exists, and a
// second candidate made after it does not change the answer.
TEST_F(WindowHookTest, TheGamesWindowIsItsFirstTopLevelWindow) {
    const Window foreign = Make(None, 4711);
    Make(foreign);
    const Window owned = Make();
    // Without this hint `owned` would be a top-level window of this process and would be found.
    XSetTransientForHint(display, owned, foreign);
    XSync(display, False);
    EXPECT_EQ(Eval<int64_t>("Host.Win32API.GetProcessWnd()"), 0) << "only windows with parents or owners";

    const Window first = Make();
    Make();
    EXPECT_EQ(WindowsPlatform::GetProcessWnd(), first);
    EXPECT_EQ(Eval<int64_t>("Host.Win32API.GetProcessWnd()"), static_cast<int64_t>(first));
    EXPECT_EQ(WindowsPlatform::state().ptrWnd, first);
}

TEST_F(WindowHookTest, MinimisingRestoringAndClosingReachTheScripts) {
    const Window window = Make();
    HandOver(window);
    WindowsPlatform::Start();
    EXPECT_THAT(TakeLog(), Contains("[info] SetWindowLong succ!"));
    Run(R"(
        calls, note = recorder()
        local object = Host.SceneObject("listener")
        local behaviour = object:AddComponent(Host.LuaBehaviour)
        behaviour:AttachLuaBehavior({OnApplicationPause = function(self, paused) note("pause", paused) end})
        behaviour:InitAllLuaFunction())");

    // The state is changed in two ways, first by the WM_STATE property and then by posted size
    // messages. Each change of the property is waited for, because the X event for it carries no
    // value: a late reader would see just the second state.
    SetState(window, IconicState);
    RunUntil("#calls == 1");
    SetState(window, NormalState);
    RunUntil("#calls == 2");
    os::PostWindowMessage(window, os::kSizeMessage, os::kSizeMinimized, 0);
    os::PostWindowMessage(window, os::kSizeMessage, 0, 0);
    RunUntil("#calls == 3");
    // The restore after it changes nothing that scripts see, so wait for the window procedure itself.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         reached.size() < 4 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames();
    }
    Run(R"(eq(calls, {"pause true", "pause false", "pause true"}))");
    // Four messages for three callbacks: the iconic state arrives as "5 1" and the normal state as
    // "19 0", then the two posted sizes arrive as they were sent. The last of them, "5 0", calls
    // no script.
    EXPECT_THAT(reached, ElementsAre("5 1", "19 0", "5 1", "5 0"));

    os::PostWindowMessage(window, os::kCloseMessage, 0, 0);
    // The close crosses the X server, which takes what it takes on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The time limit makes a lost close fail the check below instead of hanging the test.
    while (!Application::exitCode() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames();
    }
    EXPECT_EQ(Application::exitCode(), 0);
    // The answer is now 0 and not the 42 of the test's procedure, and the count stays at four, so
    // the close itself was not noted either.
    EXPECT_EQ(os::DispatchWindowMessage(window, os::kSizeMessage, os::kSizeMinimized, 0), 0);
    EXPECT_EQ(reached.size(), 4u) << "nothing is passed on after the close";
}

/// The game in its own SDL window, which the desktop layer hooks as the game starts.
class GameWindowHookTest : public WindowHookTest {
protected:
    // Stands in for the base class's SetUp instead of calling it, since `headless` must be off
    // before HostTest::SetUp starts the game. The inherited TearDown still closes the display.
    void SetUp() override {
        XServer::Start();
        display = XOpenDisplay(nullptr);
        options.headless = false;
        HostTest::SetUp();
        Run(R"(
            calls, note = recorder()
            local behaviour = Host.SceneObject("listener"):AddComponent(Host.LuaBehaviour)
            behaviour:AttachLuaBehavior({OnApplicationPause = function(self, paused) note("pause", paused) end})
            behaviour:InitAllLuaFunction()
            Host.SceneObject("camera"):AddComponent(Host.Camera))");
        window = os::GameWindow();
        // A fatal failure in SetUp keeps the test body from running, so the body can count on a
        // window.
        ASSERT_NE(window, 0u);
    }

    Window window = 0;
};

TEST_F(GameWindowHookTest, TheRealWindowIsFoundHookedAndHeard) {
    EXPECT_EQ(WindowsPlatform::GetProcessWnd(), window);
    EXPECT_EQ(Eval<int64_t>("Host.Win32API.GetProcessWnd()"), static_cast<int64_t>(window));
    // The hook was set while the game started, so its message is in the log of the start.
    EXPECT_THAT(startLog, Contains("[info] SetWindowLong succ!"));

    SetState(window, IconicState);
    RunUntil("#calls == 1");
    SetState(window, NormalState);
    RunUntil("#calls == 2");
    Run(R"(eq(calls, {"pause true", "pause false"}))");

    // The close of a window manager: WM_DELETE_WINDOW.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which here is the game's own connection.
    XSendEvent(display, window, False, NoEventMask, &close);
    // Nothing below waits for a reply on this connection, so without the flush the event could
    // stay in Xlib's buffer.
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Application::exitCode() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames();
    }
    EXPECT_EQ(Application::exitCode(), 0);
    EXPECT_TRUE(WindowsPlatform::state().hasQuit);
}

TEST_F(WindowHookTest, WithoutAWindowOfItsOwnTheHookFails) {
    Make(None, 4711);
    WindowsPlatform::Start();
    EXPECT_THAT(TakeLog(), Contains("[info] SetWindowLong fail!"));
}

TEST_F(WindowHookTest, ScriptsReachTheWindowFunctions) {
    const Window window = Make();
    const Window child = Make(window);
    const Window foreign = Make(None, 4711);
    HandOver(window);
    Run("window, child, foreign, pid = " + std::to_string(window) + ", " + std::to_string(child) + ", " +
        std::to_string(foreign) + ", " + std::to_string(getpid()));
    // EnumWindows hands its last argument, 7, to the callback and gives false when the callback
    // stops it by returning false. SendMessage to the handed-over window brings back the
    // procedure's 42; the foreign window, the index -16 and the procedure 999 each give 0.
    Run(R"(
        local P = Host.WindowsPlatform
        eq(P.SetWindowText(window, "Fischhalle"), true)
        eq(P.GetParent(child), window)
        eq(P.GetParent(window), 0)
        eq({P.GetWindowThreadProcessId(foreign)}, {4711, 4711})
        eq({P.GetWindowThreadProcessId(window)}, {pid, pid})

        local seen = {}
        eq(P.EnumWindows(function(hwnd, lParam) seen[#seen + 1] = lParam; return hwnd ~= window end, 7), false)
        eq(seen[#seen], 7)
        eq(P.EnumWindows(function() return true end, 0), true)
        fails("EnumWindows needs a function", P.EnumWindows, nil, 0)

        eq(P.SendMessage(window, 5, 2, 0), 42)
        eq(P.SendMessage(foreign, 5, 2, 0), 0)
        eq(P.SetWindowLongPtr64(foreign, P.GWL_WNDPROC, 1), 0)
        eq(P.SetWindowLongPtr64(window, -16, 1), 0)
        eq(P.CallWindowProc(999, window, 5, 0, 0), 0)
        P.SendMessageToCocos("nobody", "listens")

        local U = Host.WindowsUtil
        U.FixedWindowName()
        eq({U.GetUUID(), U.GetUUID(), U.GetSmBIOSUUID(), U.GetMacAddress()}, {"", "", "", ""}))");
    Run(R"(eq({Host.Win32API.GetWindowThreadProcessId(foreign, 0)}, {4711, 4711}))");
    EXPECT_EQ(os::WindowTitle(window), "Fischhalle");
    // One note in all: neither the message to the foreign window nor the call of procedure 999
    // reached the game's procedure.
    EXPECT_THAT(reached, ElementsAre("5 2"));
}

TEST_F(WindowHookTest, WithoutADesktopTheMessageBoxAnswersNothing) {
    // Copied into a string, because the pointer from getenv need not stay valid once the
    // environment changes.
    const std::string desktop = getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(Eval<int>("Host.WindowsPlatform.MessageBox(0, 'Netz weg', 'Fischhalle', 1)"), 0);
    // Put back for whatever runs later in this process and opens the display by its default name.
    setenv("DISPLAY", desktop.c_str(), 1);
}

}  // namespace
}  // namespace corvane
