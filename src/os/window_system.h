#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::os {

/// A window of the desktop: an X11 window id here, an HWND on Windows. 0 is none.
using WindowHandle = uint64_t;

/// Error codes of the calls of this layer, in the numbers that the Windows API uses for them.
enum SystemErrorCode : uint32_t {
    kNoError = 0,
    kInvalidHandle = 6,
    kModuleNotFound = 126,
    kProcedureNotFound = 127,
    kInvalidWindowHandle = 1400,  ///< Also when there is no window system to talk to.
    kInvalidIndex = 1413,
};

/// The error of the last call on this thread that failed, as the calls below leave it.
uint32_t LastError();
void SetLastError(uint32_t code);

/// The windows that lie directly on the desktop, in the window system's order: on X11 the children of the
/// root window, each taken for the client window that a window manager may have framed.
std::vector<WindowHandle> TopLevelWindows();
/// The window that contains `window`, or for a top-level window the one that owns it; 0 for neither.
WindowHandle ParentWindow(WindowHandle window);
/// The process that owns `window` as the window says (_NET_WM_PID on X11); 0 when it says nothing.
uint32_t WindowProcess(WindowHandle window);

bool SetWindowTitle(WindowHandle window, std::string_view utf8);
std::optional<std::string> WindowTitle(WindowHandle window);

struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

/// The inside of the window, so its origin is 0, 0.
std::optional<WindowRect> ClientRect(WindowHandle window);
bool ResizeWindow(WindowHandle window, int width, int height);
/// Makes `child` a child of `parent`, at its top left corner.
bool ReparentWindow(WindowHandle child, WindowHandle parent);

/// Gives `window` the keyboard focus. The window that had it, or 0.
WindowHandle SetFocus(WindowHandle window);
/// Whether the window takes input (on X11, the input hint that window managers read). Gives whether it
/// was disabled before.
bool EnableWindow(WindowHandle window, bool enable);

/// A message for a window of another process, which receives it through `DispatchWindowMessage` on its own
/// side. On X11 it travels as a client message "CORVANE_WINDOW_MESSAGE" with the three numbers, 32 bits
/// each, sent to whoever watches the window's structure.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace corvane::os
