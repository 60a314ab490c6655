#pragma once

#include <utility>

#include "base/text.h"
#include "platform/native_util.h"
#include "script/lua_refs.h"

namespace corvane {

/// The OpenHarmony bridge. There is no OpenHarmony side in this build: every call answers false.
class OpenHarmonyUtil : public NativeUtil {
public:
    static std::pair<bool, Value> CallStaticMethod(const OptionalString& className,
                                                   const OptionalString& methodName,
                                                   const OptionalString& methodSignature,
                                                   const Varargs& args);
    /// For host code: the result is the empty `T`.
    template <class T>
    static std::pair<bool, T> CallStaticMethod(const OptionalString&, const OptionalString&, const Varargs&) {
        return {false, T()};
    }
    static bool CallStaticMethod(const OptionalString&, const OptionalString&, const Varargs&) {
        return false;
    }
    static bool IsExitStaticMethod(const OptionalString& className, const OptionalString& methodName,
                                   const OptionalString& methodSignature);
    /// Keeps nothing.
    static void init(const LuaFunctionRef& luaEventCallback);
};

/// Raw files of an OpenHarmony package, of which this build has none.
class ResManager {
public:
    static bool isRawFileExist(const OptionalString& filePath);
    static OptionalString getRawFileContentSync(const OptionalString& filePath);
    static int64_t getRawFileLengthSync(const OptionalString& filePath);
    static std::optional<std::vector<std::string>> getRawFileListSync(const OptionalString& dirPath);

protected:
    static void init() {}
};

}  // namespace corvane
