#pragma once

#include "base/text.h"
#include "platform/native_util.h"

namespace corvane {

/// Static calls into the Java side by class, method and descriptor. Only descriptors of the kinds I, J, F,
/// Z, V and strings are taken. Script functions among the arguments cross as their ids, and are kept alive
/// for the call's keep-alive time.
///
/// Without a Java VM, no class is found. No call raises an error: a failure is false with no result.
class AndroidUtil : public NativeUtil {
public:
    /// Starts the VM, once per process, and routes the messages that Java sends to scene objects of the
    /// running game. Throws when the VM cannot start.
    static void StartJava(const std::string& classPath);

    /// Logs the call at info level. The result is Java's; void gives nil.
    static std::pair<bool, Value> CallStaticMethod(const OptionalString& className,
                                                   const OptionalString& methodName,
                                                   const OptionalString& methodSignature,
                                                   const std::vector<Value>& args);
    /// Whether the class has such a static method. It calls nothing and logs nothing.
    static bool IsExitStaticMethod(const OptionalString& className, const OptionalString& methodName,
                                   const OptionalString& methodSignature);

    /// One checked static call, made anew for each call.
    class CallInfo {
    public:
        enum ValueType {
            TypeInvalid = -1,
            TypeVoid = 0,
            TypeInt = 1,
            TypeLong = 2,
            TypeFloat = 3,
            TypeBoolean = 4,
            TypeString = 5,
        };
        enum ErrorCode {
            ErrorOK = 0,
            ErrorException = -1,
            ErrorTypeNotSupport = -2,
            ErrorInvalidSignature = -3,
            ErrorClassNotFound = -4,
            ErrorMethodNotFound = -5,
        };
        static const char* NameOf(ErrorCode code);

        /// Reads a descriptor alone: the parameter types and the return type, or why it is refused. A
        /// descriptor that ends at ")" throws, as it has no return type to read.
        static ErrorCode ParseSignature(const std::string& signature, std::vector<ValueType>& argumentTypes,
                                        ValueType& returnType);
    };
};

}  // namespace corvane
