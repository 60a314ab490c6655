#include "platform/apple_util.h"

#include "base/log.h"
#include "script/type_info.h"

namespace corvane {

std::pair<bool, Value> AppleUtil::CallStaticMethod(const OptionalString&, const OptionalString&,
                                                   const Varargs&) {
    return {false, {}};
}

std::pair<bool, Value> AppleUtil::CallStaticMethodExt(const OptionalString&, const OptionalString&,
                                                      const Varargs&) {
    return {false, {}};
}

bool AppleUtil::IsExitStaticMethod(const OptionalString&, const OptionalString&) {
    return false;
}

void AppleUtil::AppleCallGlobalObjectCallback(const OptionalString& funcName, const OptionalString& msg) {
    Log::Info("AppleCallGlobalObjectCallback funcName:" + funcName.value_or("") + " msg:" + msg.value_or(""));
    // The call-in component lies in a higher layer; the registry knows it by name.
    const TypeInfo* globalObject = Registry::Find("GlobalObject");
    const Method* operation = globalObject && funcName ? globalObject->FindStatic(*funcName) : nullptr;
    const Value argument = msg ? Value::OfString(*msg) : Value();
    if (!operation || operation->hidden || !operation->Accepts(std::span(&argument, 1))) return;
    try {
        operation->Call({argument});
    } catch (const std::exception& error) {
        Log::Error(MessageAndTrace(error));
    }
}

}  // namespace corvane

extern "C" __attribute__((visibility("default"))) void AppleCallGlobalObjectCallback(const char* funcName,
                                                                                     const char* msg) {
    using corvane::OptionalString;
    corvane::AppleUtil::AppleCallGlobalObjectCallback(funcName ? OptionalString(funcName) : std::nullopt,
                                                      msg ? OptionalString(msg) : std::nullopt);
}
