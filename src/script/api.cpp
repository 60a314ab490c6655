/*
 * Turns the bindings that the header's templates produce into entries of the type registry. The
 * `TypeBuilder` methods all end in `AddOverload`, which appends one callable overload to a
 * constructor, method or property half. Constructing `Api` declares the built-in types, and
 * further declarations build on them. A declaration that refers to an undeclared type or repeats a
 * property throws `Error`.
 */
#include "script/api.h"

#include <fmt/core.h>

#include "base/error.h"

namespace corvane {
namespace {

using Options = std::initializer_list<MemberOption>;

bool HasFlag(Options options, MemberFlag flag) {
    for (const MemberOption& option : options) {
        if (option.flags & flag) return true;
    }
    return false;
}

void AddOverload(Method& method, std::string name, bool isStatic, const detail::Binding* binding,
                 Options options) {
    method.name = std::move(name);
    method.isStatic = isStatic;
    method.hidden = HasFlag(options, kHidden);
    // A property without a getter or setter comes through here with null: that half gets its name
    // and flags but no overload to call.
    if (!binding) return;

    Overload& overload =
        method.overloads.emplace_back(Overload{binding->call,
                                               {binding->parameters, binding->parameterCount},
                                               binding->resultCount,
                                               binding->changesStruct,
                                               {},
                                               binding->fast});
    // Flag options carry no default and are skipped. The defaults keep the order in which they
    // were given, which has to be that of the trailing parameters.
    for (const MemberOption& option : options) {
        if (option.defaultValue) overload.defaults.push_back(*option.defaultValue);
    }
    // The object counts as a parameter of an instance method, so `__index` on `Bytes` has two.
    method.maxParameters = std::max(method.maxParameters, binding->parameterCount);
}

const TypeInfo& Declared(const char* name) {
    const TypeInfo* type = Registry::Find(name);
    if (!type) throw Error(fmt::format("{} has not been declared", name));
    return *type;
}

char& ByteAt(Bytes& bytes, int64_t position) {
    // Positions start at 1, as is usual in Lua: with 3 bytes, position 3 reads `data[2]`, while 0
    // and 4 throw. Assigning one past the end is refused too, so writing cannot grow the bytes.
    if (position < 1 || position > std::ssize(bytes.data)) {
        throw Error(fmt::format("index {} is out of range for {} bytes", position, bytes.data.size()));
    }
    return bytes.data[position - 1];
}

}  // namespace

namespace detail {

void TypeBuilder::AddConstructor(const Binding* binding, Options options) {
    AddOverload(type_.constructor, type_.name, true, binding, options);
}

void TypeBuilder::AddMethod(const char* name, bool isStatic, const Binding* binding, Options options) {
    // Statics and instance methods are kept apart, so one name may be in both. A name used again
    // finds its existing entry and gains an overload.
    AddOverload((isStatic ? type_.statics : type_.methods)[name], type_.name + "." + name, isStatic, binding,
                options);
}

void TypeBuilder::AddExtension(const char* name, const Binding* binding, Options options) {
    AddMethod(name, true, binding, options);
    const TypeInfo* extended = binding->parameters[0]->declaredType();
    if (!extended) throw Error(fmt::format("{} extends a type that has not been declared", name));
    // The same binding serves both forms; as an instance method, its first parameter receives the
    // object.
    TypeBuilder(*extended).AddMethod(name, false, binding, options);
}

void TypeBuilder::AddProperty(const char* name, bool isStatic, const Binding* getter, const Binding* setter,
                              Options options) {
    const std::string fullName = type_.name + "." + name;
    // Unlike methods, properties cannot be overloaded.
    if (type_.properties.Contains(name)) throw Error(fullName + " is declared twice");
    Property& property = type_.properties[name];
    AddOverload(property.getter, fullName, isStatic, getter, options);
    AddOverload(property.setter, fullName, isStatic, setter, options);
    // Hides only the setter and keeps its binding, so scene data can still assign. The `|=`
    // preserves a `kHidden` that already applied.
    property.setter.hidden |= HasFlag(options, kReadOnly);
    // A setter's last parameter is the assigned value, with or without an object before it: index
    // 1 for an instance setter, 0 for a static one.
    property.shape = setter ? setter->parameters[setter->parameterCount - 1] : getter->result;
    property.isStatic = isStatic;
    property.cloned = HasFlag(options, kCloned);
}

void TypeBuilder::AddField(const char* name, const Binding* getter, const Binding* setter,
                           void (*clear)(Object&), Options options, LuaFunction getFunction,
                           LuaFunction setFunction) {
    AddProperty(name, false, getter, setter, options);
    Property& property = type_.properties[name];
    // Replaces the value `AddProperty` just set, because fields are cloned unless told otherwise,
    // while properties are cloned only on request.
    property.cloned = !HasFlag(options, kNotCloned);
    property.clear = clear;
    property.getter.overloads[0].direct = getFunction;
    property.setter.overloads[0].direct = setFunction;
}

}  // namespace detail

Api::Api() {
    // `Object` comes first because the other classes take it as their base. It goes through `Add`
    // because `Class` would make it its own base.
    ClassBuilder<Object>(Add<Object>("Object", TypeInfo::Kind::Class))
        .Method<&Object::type>("GetType")
        .Method<&Object::ToString>("ToString");

    Class<Bytes>("Bytes")
        .Constructor<std::string>(Default(""))
        .Method("__len", [](Bytes& bytes, Varargs) { return bytes.data.size(); })
        .Method("__index", [](Bytes& bytes, int64_t position) -> uint8_t { return ByteAt(bytes, position); })
        .Method("__newindex",
                [](Bytes& bytes, int64_t position, uint8_t byte) { ByteAt(bytes, position) = byte; });

    ListView::Declare(*this);
    MapView::Declare(*this);
}

ClassBuilder<Object> Api::StaticClass(const char* name, const char* base) {
    TypeInfo& type = Registry::Add(name, TypeInfo::Kind::Class, nullptr);
    // A named base must already be declared, or `Declared` throws.
    type.base = base ? &Declared(base) : &TypeOf<Object>();
    type.create = [] { return new Object(); };
    type.isStatic = true;
    return ClassBuilder<Object>(type);
}

ClassBuilder<Object> Api::Reopen(const char* staticClass) {
    return ClassBuilder<Object>(Declared(staticClass));
}

}  // namespace corvane
