#include "platform/win32_api.h"

#include "os/process.h"
#include "script/lua_refs.h"

namespace corvane {

Win32API::ModuleHandle Win32API::GetModuleHandle(const OptionalString& lpLibFileName) {
    return os::GetModuleHandle(lpLibFileName.value_or(""));
}

Win32API::ModuleHandle Win32API::LoadLibrary(const OptionalString& lpLibFileName) {
    return os::LoadLibrary(lpLibFileName.value_or(""));
}

uintptr_t Win32API::GetProcAddress(ModuleHandle hModule, const OptionalString& lpProcName) {
    return reinterpret_cast<uintptr_t>(os::GetProcAddress(hModule, lpProcName.value_or("")));
}

bool Win32API::FreeLibrary(ModuleHandle hLibModule) {
    return os::FreeLibrary(hLibModule);
}

void Win32API::SetLastError(uint32_t dwErrCode) {
    os::SetLastError(dwErrCode);
}

uint32_t Win32API::GetLastError() {
    return os::LastError();
}

bool Win32API::EnumWindows(const WNDENUMPROC& lpEnumFunc, uint32_t lParam) {
    for (const WindowHandle window : os::TopLevelWindows()) {
        if (!lpEnumFunc(window, lParam)) return false;
    }
    return true;
}

bool Win32API::EnumWindows(const LuaFunctionRef& lpEnumFunc, uint32_t lParam) {
    if (!lpEnumFunc) throw Error("EnumWindows needs a function to call for each window");
    return EnumWindows(
        [&](WindowHandle hwnd, uint32_t value) { return lpEnumFunc.CallReturning(hwnd, value).IsTruthy(); },
        lParam);
}

Win32API::WindowHandle Win32API::GetParent(WindowHandle hWnd) {
    return os::ParentWindow(hWnd);
}

std::pair<uint32_t, uint32_t> Win32API::GetWindowThreadProcessId(WindowHandle hWnd) {
    // A window tells only its process; that process's main thread has the same id.
    const uint32_t process = os::WindowProcess(hWnd);
    return {process, process};
}

Win32API::WindowHandle Win32API::SetFocus(WindowHandle hWnd) {
    return os::SetFocus(hWnd);
}

bool Win32API::EnableWindow(WindowHandle hWnd, bool bEnable) {
    return os::EnableWindow(hWnd, bEnable);
}

Win32API::WindowHandle Win32API::GetProcessWnd() {
    WindowHandle found = 0;
    const bool walkedAll = EnumWindows(
        [&found](WindowHandle hwnd, uint32_t lParam) {
            if (GetParent(hwnd) != 0 || GetWindowThreadProcessId(hwnd).second != lParam) return true;
            found = hwnd;
            SetLastError(0);
            return false;
        },
        os::CurrentProcessId());
    return walkedAll || GetLastError() != 0 ? 0 : found;
}

}  // namespace corvane
