/*
 * Checks the window functions against a real X server: windows are set up through Xlib, and
 * results are read back through the tested functions or through Xlib again. The server is started
 * once for the suite, while each test opens and closes its own connection. Changes made on that
 * connection are followed by XSync, so that the server has handled them before a tested function
 * looks.
 */
#include <gmock/gmock.h>
#include <unistd.h>

// After the test framework, whose names Xlib's macros would take.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "os/window_system.h"
#include "support/x_server.h"

namespace corvane::os {
namespace {

/// Plain windows made on a connection of the test's own, as another program would make them.
class XWindowsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { XServer::Start(); }
    void SetUp() override { display = XOpenDisplay(nullptr); }
    void TearDown() override { XCloseDisplay(display); }

    // A parent of None stands for the root window, and an empty pid leaves _NET_WM_PID unset, so
    // WindowProcess has nothing to find.
    Window Make(Window parent = None, std::optional<long> pid = {}, bool mapped = false) {
        const Window window = XCreateSimpleWindow(display, parent ? parent : DefaultRootWindow(display), 5, 5,
                                                  120, 90, 0, 0, 0);
        // Xlib takes format 32 property data as an array of long, even where a long has 64 bits,
        // which is why pid is a long.
        if (pid) {
            XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&*pid), 1);
        }
        if (mapped) XMapWindow(display, window);
        XSync(display, False);
        return window;
    }

    Display* display = nullptr;
};

TEST_F(XWindowsTest, KnowsTheDesktopsWindowsTheirParentsOwnersAndProcesses) {
    const Window first = Make(None, 4711);
    const Window second = Make(None, getpid());
    const Window child = Make(first, getpid());
    const Window dialog = Make();
    // The hint makes second the owner of dialog, which stays a child of the root window in X, so
    // ParentWindow has to answer with the owner here.
    XSetTransientForHint(display, dialog, second);
    XSync(display, False);

    const std::vector<WindowHandle> windows = TopLevelWindows();
    // A window that is not in the list gets the list's size as its index; that is how child,
    // nested in first, is shown not to be top-level.
    const auto at = [&](Window window) { return std::ranges::find(windows, window) - windows.begin(); };
    EXPECT_LT(at(first), at(second));
    EXPECT_LT(at(second), std::ssize(windows));
    EXPECT_EQ(at(child), std::ssize(windows));

    EXPECT_EQ(ParentWindow(first), 0u);
    EXPECT_EQ(ParentWindow(child), first);
    EXPECT_EQ(ParentWindow(dialog), second);
    EXPECT_EQ(WindowProcess(first), 4711u);
    EXPECT_EQ(WindowProcess(child), static_cast<uint32_t>(getpid()));
    EXPECT_EQ(WindowProcess(dialog), 0u);
}

TEST_F(XWindowsTest, TitlesSizesAndReparenting) {
    const Window host = Make();
    const Window game = Make();
    ASSERT_TRUE(SetWindowTitle(game, "Fischerei – Halle"));
    EXPECT_EQ(WindowTitle(game), "Fischerei – Halle");

    ASSERT_TRUE(ResizeWindow(game, 320, 200));
    const auto rect = ClientRect(game);
    ASSERT_TRUE(rect);
    EXPECT_EQ(std::tie(rect->left, rect->top, rect->right, rect->bottom), std::tuple(0, 0, 320, 200));

    ASSERT_TRUE(ReparentWindow(game, host));
    EXPECT_EQ(ParentWindow(game), host);
    // Make placed the window at 5, 5, so 0, 0 shows that reparenting moved it to the host's
    // corner.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, game, &attributes);
    EXPECT_EQ(std::tie(attributes.x, attributes.y), std::tuple(0, 0));
}

TEST_F(XWindowsTest, FocusAndTheInputHint) {
    // Both are mapped, since X refuses the focus to a window that is not viewable.
    const Window window = Make(None, {}, true);
    const Window other = Make(None, {}, true);
    SetFocus(other);
    EXPECT_EQ(SetFocus(window), other);
    Window focused = None;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    EXPECT_EQ(focused, window);

    // XGetWMHints gives null when no hints were set, and the input field counts only when
    // InputHint is flagged.
    const auto input = [&] {
        XWMHints* hints = XGetWMHints(display, window);
        const bool takesInput = hints && (hints->flags & InputHint) && hints->input;
        if (hints) XFree(hints);
        return takesInput;
    };
    // The result tells whether the window was disabled before the call: false for the new window,
    // true once this call has disabled it.
    EXPECT_FALSE(EnableWindow(window, false));
    EXPECT_FALSE(input());
    EXPECT_TRUE(EnableWindow(window, true));
    EXPECT_TRUE(input());
}

TEST_F(XWindowsTest, AWindowThatIsNotThereGivesNothingAndTheErrorCode) {
    const Window gone = Make();
    XDestroyWindow(display, gone);
    XSync(display, False);
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"ParentWindow", [&] { return ParentWindow(gone) == 0; }},
        {"WindowProcess", [&] { return WindowProcess(gone) == 0; }},
        {"SetWindowTitle", [&] { return !SetWindowTitle(gone, "x"); }},
        {"WindowTitle", [&] { return !WindowTitle(gone); }},
        {"ClientRect", [&] { return !ClientRect(gone); }},
        {"ResizeWindow", [&] { return !ResizeWindow(gone, 10, 10); }},
        {"ReparentWindow", [&] { return !ReparentWindow(gone, DefaultRootWindow(display)); }},
        {"SetFocus", [&] { return SetFocus(gone) == 0; }},
        {"EnableWindow", [&] { return !EnableWindow(gone, true); }},
        {"PostWindowMessage", [&] { return !PostWindowMessage(gone, 16, 0, 0); }},
    };
    for (const auto& [name, call] : calls) {
        // Cleared for each call, so that a code left by the entry before cannot pass for this
        // one's.
        SetLastError(kNoError);
        EXPECT_TRUE(call()) << name;
        EXPECT_EQ(LastError(), kInvalidWindowHandle) << name;
    }
    EXPECT_EQ(ParentWindow(Make()), 0u) << "the connection still works";
}

}  // namespace
}  // namespace corvane::os
