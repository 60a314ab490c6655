#pragma once

#include "base/text.h"

namespace corvane {

/// The host application's information and control, answered by the Java side's utility class. A call that
/// fails gives null, -1 or false. The soft restart and the call-in twins are added where the host starts.
class GameUtil {
public:
    static constexpr const char* kAppUtilClass = "com.quelt.base.util.AppUtil";

    static OptionalString GetChannelName();
    static OptionalString GetBinVersion();
    static OptionalString GetVersionName();
    static OptionalString GetGameName();
    static OptionalString GetAppName();
    static int64_t GetVersionCode();
    static bool IsInstalledApp(const OptionalString& str);
    static bool OpenUrl(const OptionalString& url);
    static bool Restart();
    /// Does nothing, always.
    static bool RunExecutable(const OptionalString& path);
    /// The first network interface named "en0" or with a hardware address, as upper-case hexadecimal
    /// without separators; empty when none qualifies.
    static std::string GetMacAddress();
    static void Exit();
};

/// The build's constants.
struct Seed {
    static constexpr const char* TESKRON_CHANNEL = "test2";
    static constexpr const char* TESKRON_BIN_VERSION = "10.1.0";
    static constexpr int64_t TESKRON_VERSION_CODE = 25030601;
    static constexpr const char* TESKRON_VERSION_NAME = "10.1.0";
    static constexpr const char* TESKRON_GAME_NAME = "dwkor";
    static constexpr const char* TESKRON_APP_NAME = "Corvane";
};

}  // namespace corvane
