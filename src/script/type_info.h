#pragma once

#include <algorithm>
#include <span>
#include <string_view>
#include <typeinfo>

#include "base/ordered_map.h"
#include "script/shape.h"

struct lua_State;

namespace corvane {

/// One C++ function behind a member. For an instance member, the object is the first parameter.
struct Overload {
    static constexpr size_t kMaxResults = 4;

    /// `arguments` has one value for each parameter, already fitted.
    void (*call)(Value* arguments, Value* results);
    std::span<const Shape* const> parameters;
    size_t resultCount;
    bool changesStruct;           ///< It writes to the struct that is its first argument.
    std::vector<Value> defaults;  ///< Of the last parameters.
    /// Takes a call straight from the script stack when every argument allows; may be null.
    bool (*fast)(lua_State* L, int first, const double* numbers) = nullptr;
    /// Takes the call in place of the binding's own function; may be null.
    int (*direct)(lua_State* L) = nullptr;
};

class Method {
public:
    /// The overload that `arguments[0..count)` fit best, with the arguments fitted and completed in place.
    /// The array must have room for `maxParameters`. Throws when none fits.
    const Overload& Select(Value* arguments, size_t count) const;
    /// Whether some overload takes these arguments.
    bool Accepts(std::span<const Value> arguments) const;
    /// Calls the best overload and gives its first result.
    Value Call(std::span<const Value> arguments) const;
    Value Call(std::initializer_list<Value> arguments) const { return Call(std::span(arguments)); }

    explicit operator bool() const { return !overloads.empty(); }

    std::string name;  ///< With its type's, as in messages.
    bool isStatic = false;
    bool hidden = false;  ///< From scripts.
    std::vector<Overload> overloads;
    size_t maxParameters = 0;

private:
    const Overload* Best(std::span<const Value> arguments) const;
    [[noreturn]] void Refuse(std::span<const Value> arguments) const;
};

/// A field or a property. Either half may be empty.
struct Property {
    Value Get(const Value& owner) const { return getter.Call({owner}); }
    /// A struct `owner` is changed in place.
    void Set(Value& owner, const Value& value) const;

    const Shape* shape = nullptr;
    Method getter;
    Method setter;
    bool isStatic = false;
    bool cloned = false;
    /// Resets a field that may hold references; null otherwise.
    void (*clear)(Object&) = nullptr;
};

/// A declared type, or a namespace of types.
class TypeInfo {
public:
    enum class Kind { Namespace, Class, Struct, Enum };

    bool IsA(const TypeInfo& other) const;
    /// The name without namespace.
    std::string_view shortName() const { return std::string_view(name).substr(name.rfind('.') + 1); }

    // These also search the bases.
    const Method* FindMethod(const std::string& member) const;
    const Method* FindStatic(const std::string& member) const;
    const Property* FindProperty(const std::string& member) const;

    /// A default-constructed instance; an error for a class that has none.
    Ref<Object> Create() const;

    /// Whether an enumeration takes `value`: a closed one only its named values, an open one anything.
    bool Takes(int64_t value) const { return !closed || std::ranges::binary_search(closedValues, value); }

    Kind kind = Kind::Namespace;
    std::string name;  ///< Dotted, without "Host".
    const TypeInfo* base = nullptr;
    bool hidden = false;    ///< From scripts; scene data can still name it.
    bool isStatic = false;  ///< A class of static members; calling it gives an empty instance.
    size_t size = 0;        ///< Of a struct.
    Object* (*create)() = nullptr;

    Method constructor;
    OrderedMap<Method> methods;  ///< Operators have their metamethod's name.
    OrderedMap<Method> statics;
    OrderedMap<Property> properties;
    OrderedMap<Value> constants;  ///< Also the values of an enumeration.
    /// An enumeration that names every value it takes; bit sets and offsets are open.
    bool closed = false;
    std::vector<int64_t> closedValues;  ///< Sorted, of a closed enumeration.
    OrderedMap<const TypeInfo*> nested;
};

/// The types of the process. They are declared once, before the first game runs, and never change.
class Registry {
public:
    /// The namespace that scripts know as `Host`.
    static const TypeInfo& Root();
    /// In order of declaration.
    static const std::vector<const TypeInfo*>& Types();

    /// By dotted name; null for a namespace too.
    static const TypeInfo* Find(std::string_view name);
    /// By dotted name, or else by the name without namespace.
    static const TypeInfo* FindLoosely(std::string_view name);
    static const TypeInfo* Find(const std::type_info& nativeClass);

    static TypeInfo& Add(std::string_view name, TypeInfo::Kind kind, const std::type_info* nativeClass);
};

namespace detail {

template <class T>
inline const TypeInfo* declaredType = nullptr;

[[noreturn]] void ThrowUndeclared(const std::type_info& nativeType);

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    if (!detail::declaredType<T>) detail::ThrowUndeclared(typeid(T));
    return *detail::declaredType<T>;
}

}  // namespace corvane
