#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/text.h"
#include "os/library.h"
#include "os/window_system.h"

namespace corvane {

class LuaFunctionRef;

/// The few system calls that the launcher bridge needs, for scripts, and the search for the game's own
/// top-level window. Handles are plain numbers, as the system gives them.
class Win32API {
public:
    using WindowHandle = os::WindowHandle;
    using ModuleHandle = os::ModuleHandle;
    /// Called for each top-level window with the caller's number; false ends the walk.
    using WNDENUMPROC = std::function<bool(WindowHandle hwnd, uint32_t lParam)>;

    static ModuleHandle GetModuleHandle(const OptionalString& lpLibFileName);
    static ModuleHandle LoadLibrary(const OptionalString& lpLibFileName);
    static uintptr_t GetProcAddress(ModuleHandle hModule, const OptionalString& lpProcName);
    static bool FreeLibrary(ModuleHandle hLibModule);
    static void SetLastError(uint32_t dwErrCode);
    static uint32_t GetLastError();

    /// False when the callback ended the walk.
    static bool EnumWindows(const WNDENUMPROC& lpEnumFunc, uint32_t lParam);
    /// With a script function, which answers true to go on.
    static bool EnumWindows(const LuaFunctionRef& lpEnumFunc, uint32_t lParam);
    static WindowHandle GetParent(WindowHandle hWnd);
    /// The thread and the process of the window: (thread id, process id), both 0 when unknown.
    static std::pair<uint32_t, uint32_t> GetWindowThreadProcessId(WindowHandle hWnd);
    static WindowHandle SetFocus(WindowHandle hWnd);
    static bool EnableWindow(WindowHandle hWnd, bool bEnable);

    /// The first top-level window in the system's order that has no parent and belongs to this process, or 0.
    static WindowHandle GetProcessWnd();
};

}  // namespace corvane
