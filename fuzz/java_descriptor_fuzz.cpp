#include <cassert>

#include "fuzz_target.h"
#include "platform/android_util.h"

// Method descriptors come from scripts, which may build them from anything.
CORVANE_FUZZ_TARGET(java_descriptor) {
    using CallInfo = corvane::AndroidUtil::CallInfo;
    const std::string descriptor(data);
    std::vector<CallInfo::ValueType> parameters;
    CallInfo::ValueType result = CallInfo::TypeVoid;
    if (CallInfo::ParseSignature(descriptor, parameters, result) == CallInfo::ErrorOK) {
        // Each accepted type takes at least one character between the parentheses.
        if (parameters.size() + 2 > descriptor.size() || result == CallInfo::TypeInvalid) __builtin_trap();
        for (CallInfo::ValueType type : parameters) {
            if (type == CallInfo::TypeInvalid) __builtin_trap();
        }
    }
    // Without a Java VM no class is found, but the call is logged and refused whatever the text.
    corvane::AndroidUtil::CallStaticMethod("com.quelt.GameActivity", "getLaunchParam", descriptor, {});
}
