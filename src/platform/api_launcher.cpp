#include "platform/api_topics.h"
#include "platform/qh360_sdk_helper.h"
#include "script/api.h"
#include "script/lua_refs.h"

namespace corvane {
void DeclareLauncherBridge(Api& api) {
    api.StaticClass("QH360SDKHelper")
        .Static<QH360SDKHelper::Launch360Game>("Launch360Game")
        .Static<QH360SDKHelper::Pay>("Pay")
        .Static<QH360SDKHelper::UserAuthentic>("UserAuthentic");

    api.StaticClass("Win32API")
        .Static<Win32API::GetModuleHandle>("GetModuleHandle")
        .Static<Win32API::LoadLibrary>("LoadLibrary")
        .Static<Win32API::GetProcAddress>("GetProcAddress")
        .Static<Win32API::FreeLibrary>("FreeLibrary")
        .Static<Win32API::SetLastError>("SetLastError")
        .Static<Pick<const LuaFunctionRef&, uint32_t>(&Win32API::EnumWindows)>("EnumWindows")
        .Static<Win32API::GetParent>("GetParent")
        // The process id is passed by reference: what the script gives is replaced.
        .Static(
            "GetWindowThreadProcessId",
            [](Win32API::WindowHandle hWnd, uint32_t) { return Win32API::GetWindowThreadProcessId(hWnd); },
            Default(0u))
        .Static<Win32API::SetFocus>("SetFocus")
        .Static<Win32API::EnableWindow>("EnableWindow")
        .Static<Win32API::GetProcessWnd>("GetProcessWnd");
}

}  // namespace corvane
