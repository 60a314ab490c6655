#include "desktop/api.h"

#include "desktop/command_line_util.h"
#include "desktop/windows_platform.h"
#include "os/process.h"
#include "platform/win32_api.h"
#include "script/api.h"
#include "script/lua_refs.h"

namespace corvane {

void DeclareDesktopApi(Api& api) {
    using Platform = WindowsPlatform;
    api.Struct<Platform::RECT>("WindowsPlatform.RECT")
        .Field<&Platform::RECT::Left>("Left")
        .Field<&Platform::RECT::Top>("Top")
        .Field<&Platform::RECT::Right>("Right")
        .Field<&Platform::RECT::Bottom>("Bottom");

    api.StaticClass("WindowsPlatform")
        .Constant("GWL_WNDPROC", Platform::GWL_WNDPROC)
        .Static<Platform::SendMessageToCocos>("SendMessageToCocos")
        .Static<Platform::sdkExit>("sdkExit")
        .Static<Platform::SetWindowLongPtr32>("SetWindowLongPtr32")
        .Static<Platform::SetWindowLongPtr64>("SetWindowLongPtr64")
        .Static<Platform::CallWindowProc>("CallWindowProc")
        .Static<Pick<const LuaFunctionRef&, uint32_t>(&Win32API::EnumWindows)>("EnumWindows")
        .Static<Win32API::GetParent>("GetParent")
        .Static<Win32API::GetWindowThreadProcessId>("GetWindowThreadProcessId")
        .Static<Win32API::SetLastError>("SetLastError")
        .Static<Platform::SetWindowText>("SetWindowText")
        .Static<Platform::SendMessage>("SendMessage")
        .Static<Platform::MessageBox>("MessageBox");

    api.StaticClass("WindowsUtil")
        .Static<WindowsUtil::FixedWindowName>("FixedWindowName")
        .Static<WindowsUtil::GetUUID>("GetUUID")
        .Static<WindowsUtil::GetSmBIOSUUID>("GetSmBIOSUUID")
        .Static<WindowsUtil::GetMacAddress>("GetMacAddress");
}

void PrepareDesktop(std::vector<std::string> arguments, bool headless) {
    os::SetCommandLine(std::move(arguments));
    CommandLineUtil::InitCommandLineArgsInfo();
    WindowsUtil::FixedWindowName();
    WindowsPlatform::StartForGame(headless);
}

}  // namespace corvane
