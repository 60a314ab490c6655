#pragma once

#include "script/value.h"

namespace corvane {

/// What a parameter or a field accepts. `Convert<T>::shape` derives one from a C++ type.
struct Shape {
    enum class Kind : uint8_t {
        Any,
        Bool,
        Integer,
        Number,
        String,
        Struct,
        Object,
        Type,
        Function,
        Table,
        List,
        SharedList,  ///< A `List<T>`, which is passed by reference.
        Map,
        Varargs,
    };

    Kind kind;
    bool nullable = false;
    /// Of a struct, an object or an enumeration. Indirect, because types may be declared in any order.
    const TypeInfo* const* type = nullptr;
    const Shape* element = nullptr;
    int64_t min = 0;
    int64_t max = 0;
    bool unsignedWide = false;  ///< An integer that also takes values beyond `max`, up to 2^64 - 1.

    const TypeInfo* declaredType() const { return type ? *type : nullptr; }
    std::string Describe() const;
};

constexpr int kNoFit = -1;

/// Brings `value` into `shape`, ready for `Convert<T>::From`. The result says how far it had to go, 0 being
/// a perfect fit, or is `kNoFit`.
int Fit(Value& value, const Shape& shape);

/// As `Fit`, but throws an error that begins with `what` when the value does not fit.
void RequireFit(Value& value, const Shape& shape, const char* what);

}  // namespace corvane
