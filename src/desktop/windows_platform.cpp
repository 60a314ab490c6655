#include "desktop/windows_platform.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/dispatcher.h"
#include "base/global.h"
#include "base/json.h"
#include "desktop/command_line_util.h"
#include "desktop/ipc_pipe.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "os/message_box.h"
#include "os/process.h"
#include "os/window_messages.h"
#include "platform/win32_api.h"

namespace corvane {
namespace {

bool FitsTheGame(int64_t width, int64_t height) {
    return std::min(width, height) >= 1 && std::max(width, height) <= Screen::kMaxSize;
}

struct Extra {
    Connection waitingForWindow;
    std::optional<std::string> uuid;
};

void SendPause(bool paused) {
    // A receiver may destroy any root, or make new ones, which wait for the next time.
    const std::vector<SceneObject*> roots = SceneManager::AllRoots();
    const std::vector<Ref<SceneObject>> held(roots.begin(), roots.end());
    for (const Ref<SceneObject>& root : held) {
        if (Alive(root.get()) && root->activeSelf())
            root->SendMessage("OnApplicationPause", Value::OfBool(paused));
    }
}

}  // namespace

WindowsPlatform::State& WindowsPlatform::state() {
    return Global<State>();
}

void WindowsPlatform::StartForGame(bool headless) {
    if (headless && !CommandLineUtil::IsInHost()) return;
    const auto start = [] {
        if (!state().started) LogFailure(Start);
    };
    if (headless || os::GameWindow()) return start();
    Global<Extra>().waitingForWindow = os::GameWindowChanged().Connect([start] {
        if (os::GameWindow()) start();
    });
}

void WindowsPlatform::Start() {
    State& s = state();
    s.started = true;
    s.NewWndProc = os::AddWindowProcedure(CustomWndProc);
    const WindowHandle hWnd = GetProcessWnd();
    s.OldWndProc = sizeof(void*) == 8
                       ? SetWindowLongPtr64(hWnd, GWL_WNDPROC, s.NewWndProc)
                       : SetWindowLongPtr32(hWnd, GWL_WNDPROC, static_cast<int32_t>(s.NewWndProc));
    Log::Info(s.OldWndProc ? "SetWindowLong succ!" : "SetWindowLong fail!");
    if (CommandLineUtil::IsInHost()) InHostInit();
}

WindowsPlatform::WindowHandle WindowsPlatform::GetProcessWnd() {
    if (CommandLineUtil::IsInHost()) {
        // The host puts its window's handle after the program and one key, as an argument of its own.
        const std::vector<std::string>& arguments = os::CommandLine();
        const auto handle = arguments.size() > 2 ? ParseNumber<int64_t>(arguments[2]) : std::nullopt;
        if (!handle || *handle < 0) {
            throw Error("host mode needs the host's window handle as the third argument, not '" +
                        (arguments.size() > 2 ? arguments[2] : "") + "'");
        }
        return static_cast<WindowHandle>(*handle);
    }
    const WindowHandle found = Win32API::GetProcessWnd();
    if (found) state().ptrWnd = found;
    return found;
}

void WindowsPlatform::InHostInit() {
    State& s = state();
    const WindowHandle host = GetProcessWnd();
    // A host window that is gone, was never there, cannot hold the game's or has a size that the game cannot
    // take costs the game its place or size only: the host may still watch it and talk to it.
    const std::string named = "the host's window " + std::to_string(host);
    if (const auto [known, rect] = GetClientRect(host); !known) {
        Log::Warning("cannot read the size of " + named + ": the game keeps its own size");
    } else if (const WindowHandle game = os::GameWindow();
               game && game != host && !os::ReparentWindow(game, host)) {
        Log::Warning("cannot put the game's window into " + named +
                     ": the game keeps its own place and size");
    } else if (const int64_t width = int64_t{rect.Right} - rect.Left,
               height = int64_t{rect.Bottom} - rect.Top;
               !FitsTheGame(width, height)) {
        Log::Warning(
            fmt::format("{}X{} of {} is no size for the game: it keeps its own size", width, height, named));
    } else {
        SetGameSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    }

    const OptionalString parentPID = CommandLineUtil::GetCommandLineArg("-parentPID");
    if (const auto id = parentPID ? ParseNumber<int32_t>(*parentPID) : std::nullopt) {
        WatchParentProcessExit(*id);
    } else if (parentPID) {
        // The host may still serve the pipe of that name, so the game goes on without the watch.
        Log::Warning("-parentPID '" + *parentPID + "' is no process id: the game does not end with the host");
    } else if (CommandLineUtil::HasCommandLineKey("-parentPID")) {
        // As "-1" would be: an argument that begins with a dash is a key of its own.
        Log::Warning("-parentPID has no value: the game does not end with the host");
    }
    if (s.pipe && s.pipe->IsConnected()) return;

    s.pipe = std::make_shared<IPCPipe>("dwkorPipe" + parentPID.value_or(""));
    s.pipe->Open();
    s.pipe->Connect([] { SendMessageToCocos("PipeConnect", ""); });
    s.pipe->receiveMessageCallback.emplace_back(IPCEventProcess::OnReceiveMessageIPC);
}

void WindowsPlatform::WatchParentProcessExit(int32_t processId) {
    const MainThreadRelay<> ended([] {
        Log::Info("监听到父进程已退出");
        Application::Quit();
    });
    os::WatchProcessExit(processId, [ended] { ended(); });
}

void WindowsPlatform::SendMessageToCocos(const OptionalString& eventName, const OptionalString& msg) {
    const std::shared_ptr<IPCPipe>& pipe = state().pipe;
    if (!eventName || !msg || !pipe) return;
    pipe->SendMessage(Json(Json::Members{{"eventName", *eventName}, {"eventData", *msg}}).Dump());
}

void WindowsPlatform::sdkExit() {
    os::ExitProcessNow(0);
}

intptr_t WindowsPlatform::CustomWndProc(WindowHandle hWnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    const auto passOn = [&]() -> intptr_t {
        const State& s = state();
        return s.hasQuit ? 0 : os::CallWindowProcedure(s.OldWndProc, hWnd, msg, wParam, lParam);
    };
    switch (msg) {
        case os::kQueryOpenMessage: OnEnterForeground(); return passOn();
        case os::kCloseMessage:
            state().hasQuit = true;
            Application::Quit();
            return 0;
        case os::kSizeMessage:
            if (wParam == os::kSizeMinimized) OnEnterBackground();
            return passOn();
        default: return passOn();
    }
}

void WindowsPlatform::OnEnterBackground() {
    SendPause(true);
}

void WindowsPlatform::OnEnterForeground() {
    SendPause(false);
}

void WindowsPlatform::SetGameSize(int32_t width, int32_t height) {
    if (!FitsTheGame(width, height)) {
        throw Error(std::to_string(width) + "X" + std::to_string(height) + " is no size for the game");
    }
    Screen::SetResolution(width, height, Screen::fullScreen());
    if (const WindowHandle game = os::GameWindow(); game && CommandLineUtil::IsInHost()) {
        os::ResizeWindow(game, width, height);
    }
}

intptr_t WindowsPlatform::SetWindowLongPtr32(WindowHandle hWnd, int32_t nIndex, int32_t wndProc) {
    return os::SetWindowLong(hWnd, nIndex, wndProc);
}

intptr_t WindowsPlatform::SetWindowLongPtr64(WindowHandle hWnd, int32_t nIndex, int64_t wndProc) {
    return os::SetWindowLong(hWnd, nIndex, static_cast<intptr_t>(wndProc));
}

intptr_t WindowsPlatform::CallWindowProc(intptr_t wndProc, WindowHandle hWnd, uint32_t Msg, uintptr_t wParam,
                                         intptr_t lParam) {
    return os::CallWindowProcedure(wndProc, hWnd, Msg, wParam, lParam);
}

bool WindowsPlatform::SetWindowText(WindowHandle hwnd, const OptionalString& lpString) {
    return os::SetWindowTitle(hwnd, lpString.value_or(""));
}

int32_t WindowsPlatform::SendMessage(WindowHandle hwnd, int32_t wMsg, uintptr_t wParam, intptr_t lParam) {
    return static_cast<int32_t>(os::SendWindowMessage(hwnd, static_cast<uint32_t>(wMsg), wParam, lParam));
}

int32_t WindowsPlatform::MessageBox(WindowHandle, const OptionalString& message, const OptionalString& title,
                                    int32_t type) {
    return os::ShowMessageBox(message.value_or(""), title.value_or(""), static_cast<uint32_t>(type));
}

std::pair<bool, WindowsPlatform::RECT> WindowsPlatform::GetClientRect(WindowHandle hWnd) {
    const auto rect = os::ClientRect(hWnd);
    if (!rect) return {false, {}};
    return {true, {rect->left, rect->top, rect->right, rect->bottom}};
}

std::string WindowsUtil::GetUUID() {
    // No identifier is read in this build; the first answer is kept like a real one would be.
    std::optional<std::string>& uuid = Global<Extra>().uuid;
    if (!uuid) uuid = "";
    return *uuid;
}

}  // namespace corvane
