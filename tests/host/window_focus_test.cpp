#include "os/window_system.h"
#include "support/host_test.h"
#include "support/x_server.h"

// After everything else, whose names Xlib's macros would take.
#include <X11/Xlib.h>

namespace corvane {
namespace {

/// The game in a real window on an X server of its own, with a bound table that notes the focus events.
class WindowFocusTest : public HostTest {
protected:
    void SetUp() override {
        XServer::Start();
        options.headless = false;
        HostTest::SetUp();
        Run(R"(
            focus = {}
            local behaviour = Host.SceneObject("listener"):AddComponent(Host.LuaBehaviour)
            behaviour:AttachLuaBehavior({
                OnApplicationFocus = function(self, focused) focus[#focus + 1] = focused end,
            })
            behaviour:InitAllLuaFunction()
            Host.SceneObject("camera"):AddComponent(Host.Camera))");
        Frames(2);  // The window opens with the first frame that renders.
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        for (const os::WindowHandle handle : os::TopLevelWindows()) {
            if (os::WindowTitle(handle) == "Corvane") window = handle;
        }
        ASSERT_NE(window, 0u);
    }

    void TearDown() override {
        if (display) XCloseDisplay(display);
        HostTest::TearDown();
    }

    void Focus(Window target) {
        XSetInputFocus(display, target, RevertToNone, CurrentTime);
        XFlush(display);
    }

    Display* display = nullptr;
    Window window = 0;
};

TEST_F(WindowFocusTest, ScriptsHearTheWindowGainAndLoseTheFocus) {
    Focus(window);
    RunUntil("focus[#focus] == true");
    Focus(DefaultRootWindow(display));
    RunUntil("focus[#focus] == false");
    Focus(window);
    RunUntil("focus[#focus] == true");
}

}  // namespace
}  // namespace corvane
