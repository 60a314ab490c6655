#pragma once

#include <memory>

#include "base/text.h"
#include "os/window_system.h"

namespace corvane {

class IPCPipe;

/// The desktop build's hold on its window and on the host program. It hooks the window's procedure so that
/// minimising, restoring and closing reach the game, and in host mode sizes the game to the host's window,
/// ends it with the host process and opens the pipe to it. The bindings give scripts the window functions.
class WindowsPlatform {
public:
    using WindowHandle = os::WindowHandle;

    static constexpr int32_t GWL_WNDPROC = -4;

    struct RECT {
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Right = 0;
        int32_t Bottom = 0;
    };

    /// Starts the desktop host once the command line has been read: at once in a headless run in host mode,
    /// when the game's window appears otherwise, and never in a headless run outside host mode.
    static void StartForGame(bool headless);

    /// Installs the hook on the game's window, and in host mode sets up the rest. Main thread only.
    static void Start();
    /// Sizes the game to the host's window, puts the game's window into it, watches the host process and
    /// opens the pipe.
    static void InHostInit();
    /// In host mode the host's window, from the command line; otherwise the game's own top-level window.
    /// 0 for none. Throws in host mode when the command line holds no window handle.
    static WindowHandle GetProcessWnd();
    /// Quits the game when that process ends. Throws when there is no such process.
    static void WatchParentProcessExit(int32_t processId);
    /// Sends one event to the host, when there is a pipe; nothing otherwise.
    static void SendMessageToCocos(const OptionalString& eventName, const OptionalString& msg);
    /// Ends the process at once, without the game's quit sequence.
    [[noreturn]] static void sdkExit();

    /// The hook: minimising pauses the game, restoring resumes it, closing quits it. Once closed, every
    /// message is answered with 0.
    static intptr_t CustomWndProc(WindowHandle hWnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    /// Sends "OnApplicationPause" with true or false to every active root object.
    static void OnEnterBackground();
    static void OnEnterForeground();

    /// The game's picture and, in host mode, its window. Throws for a size that no screen can have.
    static void SetGameSize(int32_t width, int32_t height);

    static intptr_t SetWindowLongPtr32(WindowHandle hWnd, int32_t nIndex, int32_t wndProc);
    static intptr_t SetWindowLongPtr64(WindowHandle hWnd, int32_t nIndex, int64_t wndProc);
    static intptr_t CallWindowProc(intptr_t wndProc, WindowHandle hWnd, uint32_t Msg, uintptr_t wParam,
                                   intptr_t lParam);
    static bool SetWindowText(WindowHandle hwnd, const OptionalString& lpString);
    static int32_t SendMessage(WindowHandle hwnd, int32_t wMsg, uintptr_t wParam, intptr_t lParam);
    static int32_t MessageBox(WindowHandle handle, const OptionalString& message, const OptionalString& title,
                              int32_t type);
    static std::pair<bool, RECT> GetClientRect(WindowHandle hWnd);

    struct State {
        intptr_t OldWndProc = 0;
        intptr_t NewWndProc = 0;
        std::shared_ptr<IPCPipe> pipe;
        bool hasQuit = false;
        WindowHandle ptrWnd = 0;
        bool started = false;
    };
    static State& state();
};

/// Desktop identity helpers; this build knows no machine identifiers.
class WindowsUtil {
public:
    /// Runs before the first scene loads.
    static void FixedWindowName() {}
    static std::string GetUUID();
    static std::string GetSmBIOSUUID() { return ""; }
    static std::string GetMacAddress() { return ""; }
};

}  // namespace corvane
