#pragma once

#include "base/signal.h"
#include "os/window_system.h"

namespace corvane::os {

/// The messages of a window that this layer feeds to window procedures, with the Windows numbers.
enum WindowMessage : uint32_t {
    kSizeMessage = 5,        ///< `wParam` says how: `kSizeMinimized` for a minimised window.
    kCloseMessage = 16,      ///< The window was asked to close.
    kQueryOpenMessage = 19,  ///< A minimised window is asked to open again.
};
constexpr uintptr_t kSizeMinimized = 1;

/// The slot of a window that holds its procedure, the only one that `SetWindowLong` knows.
constexpr int kWindowProcedureSlot = -4;

/// Handles one message of a window and gives the answer. It runs on the main thread, and may replace any
/// procedure, itself included.
using WindowProcedure =
    std::function<intptr_t(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

/// Makes `procedure` callable through the number that this gives, which is never 0, until the game ends.
intptr_t AddWindowProcedure(WindowProcedure procedure);
/// Calls the procedure of that number; 0 for one that is not known.
intptr_t CallWindowProcedure(intptr_t procedure, WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);

/// Puts `value` in a slot of one of the game's own windows and gives the previous value. Only
/// `kWindowProcedureSlot` exists; for any other slot or window this gives 0 and sets `LastError`.
intptr_t SetWindowLong(WindowHandle window, int slot, intptr_t value);

/// Hands a message to the procedure of one of the game's windows, and gives its answer; 0 for any other
/// window. Main thread only.
intptr_t DispatchWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam = 0,
                               intptr_t lParam = 0);
/// For one of the game's windows, `DispatchWindowMessage`; any other one gets `PostWindowMessage`, and the
/// answer is 0.
intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/// The hook through which the game's window code hands over its window once it has made it, with the
/// procedure that answers what nothing else does (0 for none). Main thread only.
///
/// From then on the window's messages reach its procedure on the main thread: those that other processes
/// post, a request to close from a window manager's WM_DELETE_WINDOW sent to the watchers of the window,
/// and minimising and restoring as WM_STATE shows them. The window code itself hands over the requests to
/// close that reach it alone (`DispatchWindowMessage` with `kCloseMessage`). 0 forgets the window.
void SetGameWindow(WindowHandle window, WindowProcedure defaultProcedure = {});
WindowHandle GameWindow();
/// Emitted by `SetGameWindow`.
Signal<>& GameWindowChanged();

}  // namespace corvane::os
