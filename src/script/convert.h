#pragma once

#include <limits>
#include <optional>
#include <type_traits>

#include "script/type_info.h"

namespace corvane {

/// How a C++ type crosses to scripts and scene data: its `shape`, `To` a `Value`, and `From` a value that
/// fits the shape.
///
///     bool, integers, enumerations, float, double   themselves; an integer must be whole and in range
///     std::string, std::string_view                 a string
///     std::optional<T>                              a T or nil
///     T&        (T an Object or TypeInfo)           an instance that is alive
///     T*, Ref<T>                                    an instance or nil; a destroyed one arrives as null
///     a declared struct                             a copy
///     std::vector<T>, OrderedMap<T>                 a table, copied
///     Value, Varargs                                anything; all further arguments
///
/// lua_refs.h adds script functions and tables, containers.h live views and shared lists.
template <class T>
struct Convert {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= Value::kMaxStructSize,
                  "this type cannot cross to scripts");

    static constexpr Shape shape{Shape::Kind::Struct, false, &detail::declaredType<T>};
    static Value To(const T& value) { return Value::OfStruct(TypeOf<T>(), &value, sizeof value); }
    static T& From(Value& value) { return *static_cast<T*>(value.bytes()); }
};

template <class T>
Value ToValue(T&& value) {
    return Convert<std::decay_t<T>>::To(std::forward<T>(value));
}

/// `value` as a `T`; an error that begins with `what` when it is none.
template <class T>
T FromValue(Value value, const char* what = "the host") {
    RequireFit(value, Convert<T>::shape, what);
    return Convert<T>::From(value);
}

namespace detail {

constexpr Shape Nullable(Shape shape) {
    shape.nullable = true;
    return shape;
}

template <class T>
constexpr Shape IntegerShape(const TypeInfo* const* enumeration) {
    using Limits = std::numeric_limits<T>;
    return {Shape::Kind::Integer,
            false,
            enumeration,
            nullptr,
            static_cast<int64_t>(Limits::min()),
            sizeof(T) == 8 ? INT64_MAX : static_cast<int64_t>(Limits::max()),
            sizeof(T) == 8 && !Limits::is_signed};
}

}  // namespace detail

template <>
struct Convert<Value> {
    static constexpr Shape shape{Shape::Kind::Any, true};
    static Value To(Value value) { return value; }
    static Value& From(Value& value) { return value; }
};

template <>
struct Convert<Varargs> {
    static constexpr Shape shape{Shape::Kind::Varargs};
    static Varargs From(Value& value) { return Varargs(value.AsList().begin(), value.AsList().end()); }
};

template <>
struct Convert<std::nullptr_t> {
    static Value To(std::nullptr_t) { return {}; }
};

template <>
struct Convert<bool> {
    static constexpr Shape shape{Shape::Kind::Bool};
    static Value To(bool value) { return Value::OfBool(value); }
    static bool From(Value& value) { return value.AsBool(); }
};

template <std::integral T>
struct Convert<T> {
    static constexpr Shape shape = detail::IntegerShape<T>(nullptr);
    static Value To(T value) { return Value::OfInteger(static_cast<int64_t>(value)); }
    static T From(Value& value) { return static_cast<T>(value.AsInteger()); }
};

/// Beyond 2^63 as `uint64_t` cdata.
template <std::unsigned_integral T>
requires(sizeof(T) == 8) struct Convert<T> {
    static constexpr Shape shape = detail::IntegerShape<T>(nullptr);
    static Value To(T value) { return Value::OfUnsigned(value); }
    static T From(Value& value) {
        return value.kind() == Value::Kind::Number ? static_cast<T>(value.AsNumber()) : value.AsUnsigned();
    }
};

/// A closed enumeration takes only its named values, an open one any number that the underlying type holds.
template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
    static constexpr Shape shape = detail::IntegerShape<std::underlying_type_t<T>>(&detail::declaredType<T>);
    static Value To(T value) { return Value::OfInteger(static_cast<int64_t>(value)); }
    static T From(Value& value) { return static_cast<T>(value.AsInteger()); }
};

template <std::floating_point T>
struct Convert<T> {
    static constexpr Shape shape{Shape::Kind::Number};
    static Value To(T value) { return Value::OfNumber(value); }
    static T From(Value& value) { return static_cast<T>(value.AsNumber()); }
};

template <>
struct Convert<std::string> {
    static constexpr Shape shape{Shape::Kind::String};
    static Value To(std::string text) { return Value::OfString(std::move(text)); }
    static const std::string& From(Value& value) { return value.AsString(); }
};

template <>
struct Convert<std::string_view> : Convert<std::string> {
    static Value To(std::string_view text) { return Value::OfString(std::string(text)); }
};

/// A null pointer gives nil.
template <>
struct Convert<const char*> : Convert<std::string_view> {
    static Value To(const char* text) { return text ? Value::OfString(text) : Value(); }
};

template <class T>
struct Convert<std::optional<T>> {
    static constexpr Shape shape = detail::Nullable(Convert<T>::shape);
    static Value To(std::optional<T> value) { return value ? Convert<T>::To(std::move(*value)) : Value(); }
    static std::optional<T> From(Value& value) {
        if (value.IsNil()) return std::nullopt;
        return Convert<T>::From(value);
    }
};

template <std::derived_from<Object> T>
struct Convert<T> {
    static constexpr Shape shape{Shape::Kind::Object, false, &detail::declaredType<T>};
    static Value To(const T& object) { return Value::OfObject(&object); }
    static T& From(Value& value) { return static_cast<T&>(*value.AsObject()); }
};

template <class T>
struct Convert<T*> {
    static constexpr Shape shape{Shape::Kind::Object, true, &detail::declaredType<std::remove_const_t<T>>};
    static Value To(const T* object) { return Value::OfObject(object); }
    static T* From(Value& value) {
        return Alive(value.AsObject()) ? static_cast<T*>(value.AsObject()) : nullptr;
    }
};

template <class T>
struct Convert<Ref<T>> : Convert<T*> {};

template <>
struct Convert<TypeInfo> {
    static constexpr Shape shape{Shape::Kind::Type};
    static Value To(const TypeInfo& type) { return Value::OfType(&type); }
    static const TypeInfo& From(Value& value) { return *value.type(); }
};

template <>
struct Convert<const TypeInfo*> {
    static constexpr Shape shape{Shape::Kind::Type, true};
    static Value To(const TypeInfo* type) { return Value::OfType(type); }
    static const TypeInfo* From(Value& value) { return value.type(); }
};

template <class T>
struct Convert<std::vector<T>> {
    static constexpr Shape shape{Shape::Kind::List, false, nullptr, &Convert<T>::shape};

    static Value To(const std::vector<T>& list) {
        std::vector<Value> elements;
        elements.reserve(list.size());
        for (const T& element : list) elements.push_back(Convert<T>::To(element));
        return Value::OfList(std::move(elements));
    }

    static std::vector<T> From(Value& value) {
        std::vector<T> list;
        list.reserve(value.AsList().size());
        for (Value element : value.AsList()) list.push_back(Convert<T>::From(element));
        return list;
    }
};

template <class T>
struct Convert<OrderedMap<T>> {
    static constexpr Shape shape{Shape::Kind::Map, false, nullptr, &Convert<T>::shape};

    static Value To(const OrderedMap<T>& map) {
        Value::Record members;
        for (const auto& [key, member] : map) members.emplace_back(key, Convert<T>::To(member));
        return Value::OfRecord(std::move(members));
    }

    static OrderedMap<T> From(Value& value) {
        OrderedMap<T> map;
        for (auto [key, member] : value.AsRecord()) map[key] = Convert<T>::From(member);
        return map;
    }
};

}  // namespace corvane
