/*
 * Tests pointer input from the window system up to the Lua click handlers, with the game in a
 * window instead of headless. Mouse events go through a second connection to the X server, while
 * finger events are pushed straight into SDL's queue. Both helpers turn points counted from the
 * lower left into coordinates counted from the top. Since the events arrive in their own time, the
 * tests wait with `RunUntil` before they check exact values.
 */
#include "os/window_system.h"
#include "support/interface_test.h"
#include "support/x_server.h"

// After everything else, whose names Xlib's macros would take.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>

namespace corvane {
namespace {

/// The game in a real window on an X server of its own; the pointer's events come from the server.
class WindowTouchTest : public InterfaceTest {
protected:
    // The order matters: the server must run and `headless` must be off before the base class
    // starts the game, which reads `options` then. The window can be looked up only after that.
    void SetUp() override {
        XServer::Start();
        options.headless = false;
        InterfaceTest::SetUp();
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        // The window is found by its title, as the game hands out no handle here. If none matches,
        // `window` stays 0 and the assertion below ends the set-up.
        for (const os::WindowHandle handle : os::TopLevelWindows()) {
            if (os::WindowTitle(handle) == "Corvane") window = handle;
        }
        ASSERT_NE(window, 0u);
    }

    void TearDown() override {
        // This runs even after a set-up that failed half-way, so `display` may still be null.
        if (display) XCloseDisplay(display);
        InterfaceTest::TearDown();
    }

    /// Sends the server's own kind of pointer events to the window, at a point from its lower left: a click
    /// with the first button, or a turn of the wheel with button 4 or 5.
    void ClickInWindow(Vector2 at, unsigned buttonNumber = Button1) {
        // X counts y downwards from the top row, 0 to 719. A point at height 150 becomes 720 - 1 -
        // 150 = 569.
        const int x = static_cast<int>(at.x), y = 720 - 1 - static_cast<int>(at.y);
        XEvent motion{};
        motion.xmotion = {.type = MotionNotify,
                          .display = display,
                          .window = window,
                          .root = DefaultRootWindow(display),
                          .x = x,
                          .y = y,
                          .same_screen = True};
        // The motion goes first, so that the pointer is already at the point when the button goes
        // down.
        XSendEvent(display, window, True, PointerMotionMask, &motion);
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent button{};
            button.xbutton = {.type = type,
                              .display = display,
                              .window = window,
                              .root = DefaultRootWindow(display),
                              .x = x,
                              .y = y,
                              .button = buttonNumber,
                              .same_screen = True};
            XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                       &button);
        }
        // Xlib keeps requests in a buffer of its own; without the flush the events could stay
        // there while the test waits for them.
        XFlush(display);
    }

    /// A touch of one finger, as the window system hands it to the game: down and up at a point.
    static void TouchInWindow(SDL_FingerID finger, Vector2 at) {
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event event{};
            // SDL gives finger positions as fractions of the window, with y downwards. The point
            // (150, 150) becomes x = 150 / 1280 and y = 1 - 151 / 720 = 569 / 720, the same row as
            // for a mouse click.
            event.tfinger = {.type = type, .fingerId = finger, .x = at.x / 1280, .y = 1 - (at.y + 1) / 720};
            SDL_PushEvent(&event);
        }
    }

    Display* display = nullptr;
    Window window = 0;
};

TEST_F(WindowTouchTest, AClickInTheWindowPassesThroughAnOverlayToTheButton) {
    Run(R"(
        local camera = Host.SceneObject("camera"):AddComponent(Host.Camera)
        camera.clearFlags = Host.CameraClearFlags.SolidColor
        button = image("button", nil, {100, 100, 200, 100})
        clicks = 0
        button:AddComponent(Host.Button).onClick:AddListener(function() clicks = clicks + 1 end)
        local overlay = image("overlay", nil, {0, 0, 1280, 720})
        overlay:GetComponent(Host.Image).color = Host.Color(0, 0, 0, 0)
        overlay:AddComponent(Host.UITouchPass)
        overlayClicks = watch(overlay, "PointerClick"))");
    Frames(2);
    ClickInWindow({150, 150});
    RunUntil("clicks == 1");
    Run("eq(overlayClicks, {'PointerClick'})");
    // This point lies outside the button, which covers x 100 to 300 and y 100 to 200, so only the
    // overlay may count it.
    ClickInWindow({600, 600});
    RunUntil("#overlayClicks == 2");
    Run("eq(clicks, 1)");
}

TEST_F(WindowTouchTest, FingersTouchAndTheWheelTurnsWhereTheMouseIs) {
    Run(R"(
        local camera = Host.SceneObject("camera"):AddComponent(Host.Camera)
        camera.clearFlags = Host.CameraClearFlags.SolidColor
        button = image("button", nil, {100, 100, 200, 100})
        clicks = 0
        button:AddComponent(Host.Button).onClick:AddListener(function() clicks = clicks + 1 end)
        local list = image("list", nil, {600, 100, 200, 200})
        content = node("content", list, {0, 0, 200, 1000})
        local scroll = list:AddComponent(Host.ScrollView)
        scroll.content, scroll.horizontal = content.transform, false
        scroll.movementType, scroll.scrollSensitivity = Host.ScrollView.MovementType.Unrestricted, 10)");
    Frames(2);
    TouchInWindow(7, {150, 150});
    RunUntil("clicks == 1");
    // The first touch misses the button and the second, by the same finger, hits it. The count of
    // 2 shows that the second is taken at its own position.
    TouchInWindow(3, {600, 600});
    TouchInWindow(3, {150, 150});
    RunUntil("clicks == 2");

    // One notch at a sensitivity of 10 moves the content by 10. The point lies in the list, away
    // from the last touch, so the wheel must act where the mouse went.
    ClickInWindow({700, 200}, Button4);
    RunUntil("content.transform.anchoredPosition.y ~= 0");
    Run(R"(
        eq(content.transform.anchoredPosition.y, -10)
        eq(Host.Input.mousePosition, V3(700, 200, 0)))");
}

}  // namespace
}  // namespace corvane
