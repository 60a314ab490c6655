/*
 * Looks up an object's declared type, gives its default text and raises the error behind Required.
 */
#include "script/object.h"

#include <fmt/core.h>

#include "base/error.h"
#include "script/type_info.h"

namespace corvane {

std::string Object::ToString() const {
    return fmt::format("{}: {}", type().name, static_cast<const void*>(this));
}

const TypeInfo& Object::FindType() const {
    const TypeInfo* declared = Registry::Find(typeid(*this));
    // An undeclared class counts as plain Object, and type_ keeps either answer.
    type_ = declared ? declared : &TypeOf<Object>();
    return *type_;
}

[[noreturn]] void ThrowMissing(const char* what) {
    throw Error(fmt::format("{} is missing or has been destroyed", what));
}

}  // namespace corvane
