#include "platform/android_util.h"

#include <cmath>
#include <limits>

#include "base/dispatcher.h"
#include "base/global.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "os/java_vm.h"

namespace corvane {
namespace {

using CallInfo = AndroidUtil::CallInfo;

constexpr std::string_view kJavaString = "Ljava/lang/String;";

/// Reads one type at `position`, and moves past it.
CallInfo::ValueType ReadType(const std::string& signature, size_t& position, CallInfo::ErrorCode& error) {
    switch (signature[position]) {
        case 'F': ++position; return CallInfo::TypeFloat;
        case 'I': ++position; return CallInfo::TypeInt;
        case 'J': ++position; return CallInfo::TypeLong;
        case 'Z': ++position; return CallInfo::TypeBoolean;
        case 'V': ++position; return CallInfo::TypeVoid;
        case 'L': {
            const size_t end = signature.find(';', position);
            if (end == std::string::npos ||
                signature.compare(position, end + 1 - position, kJavaString) != 0) {
                error = CallInfo::ErrorInvalidSignature;
                return CallInfo::TypeInvalid;
            }
            position = end + 1;
            return CallInfo::TypeString;
        }
        default: error = CallInfo::ErrorTypeNotSupport; return CallInfo::TypeInvalid;
    }
}

JavaType JavaTypeOf(CallInfo::ValueType type) {
    switch (type) {
        case CallInfo::TypeInt: return JavaType::Int;
        case CallInfo::TypeLong: return JavaType::Long;
        case CallInfo::TypeFloat: return JavaType::Float;
        case CallInfo::TypeBoolean: return JavaType::Boolean;
        case CallInfo::TypeString: return JavaType::String;
        default: return JavaType::Void;
    }
}

/// A script value as a whole number of a Java integer type: numbers round half to even, numeric texts are
/// read, booleans are 1 and 0. Null when it does not fit.
template <class T>
std::optional<T> ToWhole(const Value& value) {
    double number;
    if (value.kind() == Value::Kind::Integer) {
        const int64_t whole = value.AsInteger();
        if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(whole);
    } else if (value.kind() == Value::Kind::Number) {
        number = value.AsNumber();
    } else if (value.kind() == Value::Kind::Bool) {
        number = value.AsBool() ? 1 : 0;
    } else if (value.IsString()) {
        if (const auto whole = ParseNumber<T>(value.AsString())) return whole;
        const auto parsed = ParseNumber<double>(value.AsString());
        if (!parsed) return std::nullopt;
        number = *parsed;
    } else {
        return std::nullopt;
    }
    number = std::nearbyint(number);
    // The upper bound is exclusive: the largest 64-bit integer is not a double.
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kHigh = -kLow;
    if (!(number >= kLow && number < kHigh)) return std::nullopt;
    return static_cast<T>(number);
}

/// A script value as the Java value of a parameter type; null when it does not fit, which fails the call
/// before anything reaches Java.
std::optional<JavaValue> ToJava(const Value& value, CallInfo::ValueType type, float gcTime) {
    if (value.kind() == Value::Kind::Function) {
        // The Java side declares a callback parameter as I, and gets the function's id.
        const LuaFunctionRef function(value);
        NativeUtil::AddGCLuaFunction(gcTime, function);
        const int id = function.Reference();
        if (type == CallInfo::TypeInt) return JavaValue(static_cast<int32_t>(id));
        if (type == CallInfo::TypeLong) return JavaValue(static_cast<int64_t>(id));
        return std::nullopt;
    }
    switch (type) {
        case CallInfo::TypeInt:
            if (const auto whole = ToWhole<int32_t>(value)) return JavaValue(*whole);
            return std::nullopt;
        case CallInfo::TypeLong:
            if (const auto whole = ToWhole<int64_t>(value)) return JavaValue(*whole);
            return std::nullopt;
        case CallInfo::TypeFloat:
            // A finite number beyond the float range does not fit; infinities and NaN cross as they are.
            if (!value.IsNumber()) return std::nullopt;
            if (std::isfinite(value.AsNumber()) &&
                std::fabs(value.AsNumber()) > std::numeric_limits<float>::max()) {
                return std::nullopt;
            }
            return JavaValue(static_cast<float>(value.AsNumber()));
        case CallInfo::TypeBoolean:
            if (value.kind() == Value::Kind::Bool) return JavaValue(value.AsBool());
            return std::nullopt;
        case CallInfo::TypeString:
            if (value.IsString()) return JavaValue(value.AsString());
            if (const auto* bytes = dynamic_cast<const Bytes*>(value.AsObject()))
                return JavaValue(bytes->data);
            return std::nullopt;
        default: return std::nullopt;
    }
}

Value FromJava(const JavaValue& value) {
    return std::visit(
        [](const auto& result) {
            using T = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Value();
            } else {
                return ToValue(result);
            }
        },
        value);
}

/// The checks and the call; throws for every failure that is not logged as an error code.
std::pair<bool, Value> CheckAndCall(const std::string& className, const std::string& methodName,
                                    const std::string& signature, const std::vector<Value>& srcArgs) {
    CallInfo::ErrorCode errorCode = CallInfo::ErrorOK;
    std::vector<CallInfo::ValueType> argumentTypes;
    CallInfo::ValueType returnType = CallInfo::TypeVoid;

    std::optional<JavaVm::Frame> frame;
    JavaVm::Class classID = nullptr;
    JavaVm::Method methodID = nullptr;
    if (JavaVm::IsRunning()) {
        frame.emplace();
        classID = frame->FindClass(className);
    }
    if (!classID) {
        errorCode = CallInfo::ErrorClassNotFound;
    } else if (!(methodID = frame->FindStaticMethod(classID, methodName, signature))) {
        errorCode = CallInfo::ErrorMethodNotFound;
    } else {
        errorCode = CallInfo::ParseSignature(signature, argumentTypes, returnType);
    }
    if (errorCode != CallInfo::ErrorOK) {
        Log::Info(std::string("CallStaticMethod Error:") + CallInfo::NameOf(errorCode));
        return {false, Value()};
    }

    std::vector<Value> args;
    bool hasGcTimeParams = false;
    const float gcTime = NativeUtil::AnalysisGCTimeParams(srcArgs, args, hasGcTimeParams);
    NativeUtil::RunLuaFunctionGC();
    if (args.size() != argumentTypes.size()) throw Error("the descriptor does not match the arguments");
    std::vector<JavaValue> values;
    for (size_t i = 0; i < args.size(); ++i) {
        std::optional<JavaValue> value = ToJava(args[i], argumentTypes[i], gcTime);
        if (!value) throw Error("an argument does not fit its type");
        values.push_back(std::move(*value));
    }
    return {true, FromJava(frame->CallStatic(classID, methodID, JavaTypeOf(returnType), values))};
}

/// Messages from Java go to the running game only: when it ends they reach nothing, while the VM and its
/// threads go on until the process ends.
struct JavaMessageRoute {
    ~JavaMessageRoute() { JavaVm::SetMessageSink({}); }
};

}  // namespace

void AndroidUtil::StartJava(const std::string& classPath) {
    JavaVm::Start(classPath);
    Global<JavaMessageRoute>();
    JavaVm::SetMessageSink([dispatcher = MainThreadDispatcher::Current()](
                               std::string object, std::string method, std::string text) {
        dispatcher.PostPaced(
            [object = std::move(object), method = std::move(method), text = std::move(text)] {
                SceneObject* target = SceneObject::Find(object);
                if (!target || !target->SendMessage(method, ToValue(text))) {
                    Log::Warning("Java sent " + method + " to " + object + ", where nothing received it");
                }
            });
    });
}

std::pair<bool, Value> AndroidUtil::CallStaticMethod(const OptionalString& className,
                                                     const OptionalString& methodName,
                                                     const OptionalString& methodSignature,
                                                     const std::vector<Value>& args) {
    Log::Info("CallStaticMethod(className:" + className.value_or("") + ", methodName:" +
              methodName.value_or("") + ", methodSignature:" + methodSignature.value_or("") + ")");
    try {
        return CheckAndCall(className.value_or(""), methodName.value_or(""), methodSignature.value_or(""),
                            args);
    } catch (const Error&) {
        // A Java exception, an argument that does not fit: no call, and nothing more to say.
        return {false, Value()};
    }
}

bool AndroidUtil::IsExitStaticMethod(const OptionalString& className, const OptionalString& methodName,
                                     const OptionalString& methodSignature) {
    if (!JavaVm::IsRunning() || !className || !methodName || !methodSignature) return false;
    try {
        JavaVm::Frame frame;
        JavaVm::Class type = frame.FindClass(*className);
        return type && frame.FindStaticMethod(type, *methodName, *methodSignature);
    } catch (const Error&) {
        return false;
    }
}

const char* CallInfo::NameOf(ErrorCode code) {
    switch (code) {
        case ErrorOK: return "ErrorOK";
        case ErrorException: return "ErrorException";
        case ErrorTypeNotSupport: return "ErrorTypeNotSupport";
        case ErrorInvalidSignature: return "ErrorInvalidSignature";
        case ErrorClassNotFound: return "ErrorClassNotFound";
        case ErrorMethodNotFound: return "ErrorMethodNotFound";
    }
    return "ErrorException";
}

CallInfo::ErrorCode CallInfo::ParseSignature(const std::string& signature,
                                             std::vector<ValueType>& argumentTypes, ValueType& returnType) {
    if (signature.size() < 3 || signature.front() != '(') return ErrorInvalidSignature;
    ErrorCode error = ErrorOK;
    for (size_t position = 1; position < signature.size();) {
        if (signature[position] == ')') {
            if (++position == signature.size()) throw Error("the descriptor has no return type");
            const ValueType type = ReadType(signature, position, error);
            if (type == TypeInvalid) return ErrorInvalidSignature;
            returnType = type;
            return ErrorOK;
        }
        const ValueType type = ReadType(signature, position, error);
        if (type == TypeInvalid) return error;
        argumentTypes.push_back(type);
    }
    return ErrorInvalidSignature;
}

}  // namespace corvane
