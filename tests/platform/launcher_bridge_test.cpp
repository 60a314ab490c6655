#include <gmock/gmock.h>
#include <unistd.h>

#include "os/library.h"
#include "os/window_messages.h"
#include "support/host_test.h"
#include "support/x_server.h"

// After the test framework, whose names Xlib's macros would take.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvane {
namespace {

constexpr const char* kLibrary = "360GameLauncher.dll";

class LauncherBridgeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        TakeLog();
    }

    /// Loads the stand-in library as a script would, and reaches its record of calls.
    void LoadStandIn() {
        // Loaded by its full path, the library can afterwards be found by its file name alone,
        // which the next line relies on.
        Run("library = Host.Win32API.LoadLibrary('" + BuiltFile("peers/360GameLauncher.dll") + "')");
        const os::ModuleHandle library = os::GetModuleHandle(kLibrary);
        ASSERT_NE(library, 0u);
        calls = reinterpret_cast<const char* (*)()>(os::GetProcAddress(library, "StandInCalls"));
        answerSignIn = reinterpret_cast<void (*)(int)>(os::GetProcAddress(library, "StandInAnswerSignIn"));
    }

    // Both are null until LoadStandIn has run, so a test calls it before using either.
    const char* (*calls)() = nullptr;
    void (*answerSignIn)(int) = nullptr;
};

TEST_F(LauncherBridgeTest, WithoutTheLibraryNothingHappens) {
    if (os::GetModuleHandle(kLibrary)) GTEST_SKIP() << "loaded by an earlier test";
    Run(R"(
        local Helper = Host.QH360SDKHelper
        Helper.Launch360Game()
        Helper.Pay("https://pay.example/")
        eq(Helper.UserAuthentic(), 0))");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(LauncherBridgeTest, CallsTheLaunchersExports) {
    LoadStandIn();
    Run(R"(
        local Helper = Host.QH360SDKHelper
        Helper.Launch360Game()
        Helper.Pay("https://pay.example/?order=7")
        Helper.Pay(nil))");
    EXPECT_STREQ(calls(), "open;pay https://pay.example/?order=7;pay (null);");
    // Unknown handles and names give 0 or false and raise no error.
    Run(R"(
        local W = Host.Win32API
        assert(W.GetProcAddress(library, "QH_Open360Game") ~= 0)
        eq(W.GetProcAddress(library, "QH_Nothing"), 0)
        eq(W.GetProcAddress(12345, "QH_Open360Game"), 0)
        eq(W.GetModuleHandle("360GameLauncher.dll"), library)
        eq(W.FreeLibrary(12345), false))");
}

TEST_F(LauncherBridgeTest, ASignInThatSucceedsEnablesAndFocusesTheGamesWindow) {
    XServer::Start();
    Display* display = XOpenDisplay(nullptr);
    const Window game = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    // Only game carries this process's id; other has none, which lets the helper tell the two
    // apart.
    const long pid = getpid();
    XChangeProperty(display, game, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, game);
    XMapWindow(display, other);
    XSync(display, False);
    LoadStandIn();
    Run("game = " + std::to_string(game));

    // Answers 1 and 2 count as success. Each round starts with the focus on other and the game's
    // window disabled, so that the effect of one round cannot pass for that of the next.
    for (const int answer : {0, 3, 1, 2}) {
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
        Run("Host.Win32API.EnableWindow(game, false)");
        answerSignIn(answer);
        EXPECT_EQ(Eval<int>("Host.QH360SDKHelper.UserAuthentic()"), answer);

        const bool succeeded = answer == 1 || answer == 2;
        Window focused = None;
        int revert = 0;
        XGetInputFocus(display, &focused, &revert);
        EXPECT_EQ(focused, succeeded ? game : other) << answer;
        // EnableWindow tells whether the window was disabled before: false after answer 1, as the
        // sign-in has already enabled it, and true after answer 0, which left it alone.
        EXPECT_EQ(Eval<bool>("Host.Win32API.EnableWindow(game, true)"), !succeeded)
            << answer << ": was disabled";
    }
    EXPECT_THAT(calls(), HasSubstr("sign in " + std::to_string(game) + ";"));
    XCloseDisplay(display);
}

TEST_F(LauncherBridgeTest, TheSignInGetsAndFocusesTheGamesOwnWindow) {
    XServer::Start();
    // The game has to have a window of its own here, so this is set before StartGame.
    options.headless = false;
    StartGame();
    const os::WindowHandle game = os::GameWindow();
    ASSERT_NE(game, 0u);
    Display* display = XOpenDisplay(nullptr);
    // With the focus moved to the root window, finding it on the game afterwards shows that the
    // sign-in put it there.
    XSetInputFocus(display, DefaultRootWindow(display), RevertToParent, CurrentTime);
    XSync(display, False);
    LoadStandIn();
    answerSignIn(2);
    EXPECT_EQ(Eval<int>("Host.QH360SDKHelper.UserAuthentic()"), 2);
    EXPECT_THAT(calls(), HasSubstr("sign in " + std::to_string(game) + ";"));
    Window focused = None;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    EXPECT_EQ(focused, game);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace corvane
