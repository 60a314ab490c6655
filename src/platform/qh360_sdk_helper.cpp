#include "platform/qh360_sdk_helper.h"

namespace corvane {

os::ModuleHandle QH360SDKHelper::Load360Dll() {
    const os::ModuleHandle loaded = Win32API::GetModuleHandle(kLibraryName);
    return loaded ? loaded : Win32API::LoadLibrary(kLibraryName);
}

template <class Function>
Function QH360SDKHelper::Export(const char* name) {
    const os::ModuleHandle library = Load360Dll();
    return library ? reinterpret_cast<Function>(Win32API::GetProcAddress(library, name)) : nullptr;
}

void QH360SDKHelper::Launch360Game() {
    if (const auto open = Export<Launch360GameDelegate>("QH_Open360Game")) open();
}

void QH360SDKHelper::Pay(const OptionalString& strUrl) {
    if (const auto pay = Export<PayDelegate>("QH_OpenPayUrl")) pay(strUrl ? strUrl->c_str() : nullptr);
}

int32_t QH360SDKHelper::UserAuthentic() {
    const auto authenticate = Export<UserAuthenticDelegate>("QH_UserAuthentic");
    if (!authenticate) return 0;
    const os::WindowHandle window = Win32API::GetProcessWnd();
    const int32_t result = authenticate(window);
    if (result == 1 || result == 2) {
        Win32API::EnableWindow(window, true);
        Win32API::SetFocus(window);
    }
    return result;
}

}  // namespace corvane
