#pragma once

#include "platform/win32_api.h"

namespace corvane {

/// The game platform launcher's client library, loaded by name when first needed and kept loaded. Without
/// it, or without an export, the calls do nothing.
class QH360SDKHelper {
public:
    static constexpr const char* kLibraryName = "360GameLauncher.dll";

    using Launch360GameDelegate = int32_t (*)();
    using PayDelegate = int32_t (*)(const char* strUrl);
    using UserAuthenticDelegate = int32_t (*)(os::WindowHandle hWnd);

    static void Launch360Game();
    static void Pay(const OptionalString& strUrl);
    /// Signs the user in for the game's top-level window, and gives the library's answer; 0 without it.
    /// For 1 and 2 the window is enabled and focused.
    static int32_t UserAuthentic();

private:
    static os::ModuleHandle Load360Dll();
    template <class Function>
    static Function Export(const char* name);
};

}  // namespace corvane
