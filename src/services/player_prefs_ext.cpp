/*
 * Calls a static Java method without arguments; a result that is not a string becomes null, like a
 * failed call.
 */
#include "services/player_prefs_ext.h"

#include "platform/android_util.h"

namespace corvane {

OptionalString PlayerPrefsExt::GetAllKeys() {
    const auto [called, keys] = AndroidUtil::CallStaticMethod(
        "com.quelt.base.util.AppUtil", "getAllPlayerPrefsKeys", "()Ljava/lang/String;", {});
    return called && keys.IsString() ? OptionalString(keys.AsString()) : std::nullopt;
}

}  // namespace corvane
