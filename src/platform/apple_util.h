#pragma once

#include <utility>

#include "base/text.h"
#include "platform/native_util.h"
#include "script/value.h"

namespace corvane {

/// The iOS bridge. Its static calls have no other side in this build and answer false; the one live member
/// is the entry through which the iOS side calls the call-in component by operation name.
class AppleUtil : public NativeUtil {
public:
    /// The function-pointer type of the entry.
    using AppleCallGlobalObjectDelegate = void (*)(const char* funcName, const char* msg);

    /// Gives (false, null): there is no iOS side to call.
    static std::pair<bool, Value> CallStaticMethod(const OptionalString& className,
                                                   const OptionalString& methodName, const Varargs& args);
    static std::pair<bool, Value> CallStaticMethodExt(const OptionalString& className,
                                                      const OptionalString& methodName, const Varargs& args);
    static bool IsExitStaticMethod(const OptionalString& className, const OptionalString& methodSignName);

    /// Calls the public static one-text operation `funcName` of the call-in component, "CallLuaFunction" or
    /// "CallLuaGlobalFunction", with `msg`. Main thread only. Nothing it raises reaches the caller; it is
    /// logged as an error.
    static void AppleCallGlobalObjectCallback(const OptionalString& funcName, const OptionalString& msg);
};

}  // namespace corvane

/// The iOS side's way in, with C linkage so that it can be found by name.
extern "C" void AppleCallGlobalObjectCallback(const char* funcName, const char* msg);
