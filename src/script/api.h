#pragma once

#include <algorithm>
#include <tuple>

#include "base/global.h"
#include "script/containers.h"
#include "script/fast_call.h"

namespace corvane {

enum MemberFlag {
    kHidden = 1,     ///< For scene data, cloning and messages, but not for scripts.
    kReadOnly = 2,   ///< Scripts cannot assign it; scene data can.
    kCloned = 4,     ///< A property that cloning copies. Fields are copied anyway, ...
    kNotCloned = 8,  ///< ... unless they say this.
};

/// Follows a member's name: a `MemberFlag`, or a `Default`.
struct MemberOption {
    MemberOption(MemberFlag flag) : flags(flag) {}
    explicit MemberOption(Value value) : defaultValue(std::move(value)) {}

    int flags = 0;
    std::optional<Value> defaultValue;
};

/// The default of a trailing parameter; give them in order. A trailing parameter that takes nil needs none.
template <class T>
MemberOption Default(const T& value) {
    return MemberOption(ToValue(value));
}

namespace detail {

struct Binding {
    void (*call)(Value*, Value*);
    const Shape* const* parameters;
    size_t parameterCount;
    size_t resultCount;
    bool changesStruct;
    const Shape* result;
    FastCall fast;
};

template <class T>
using ConvertBare = Convert<std::remove_cvref_t<T>>;

template <class R>
struct Results {
    static constexpr size_t kCount = 1;
    static constexpr const Shape* kShape = &Convert<R>::shape;
    template <class T>
    static void Store(T&& result, Value* out) {
        *out = Convert<R>::To(std::forward<T>(result));
    }
};

template <>
struct Results<void> {
    static constexpr size_t kCount = 0;
    static constexpr const Shape* kShape = nullptr;
};

template <class... R>
struct Results<std::tuple<R...>> {
    static_assert(sizeof...(R) <= Overload::kMaxResults);
    static constexpr size_t kCount = sizeof...(R);
    static constexpr const Shape* kShape = nullptr;
    static void Store(const std::tuple<R...>& results, Value* out) {
        std::apply([&](const R&... result) { ((*out++ = ToValue(result)), ...); }, results);
    }
};

template <class A, class B>
struct Results<std::pair<A, B>> : Results<std::tuple<A, B>> {};

template <auto F, class Self, class... Args>
decltype(auto) CallMember(Self& self, Args&&... arguments) {
    return (self.*F)(std::forward<Args>(arguments)...);
}

template <class... P>
constexpr bool kChangesStruct = false;
template <class First, class... P>
constexpr bool kChangesStruct<First&, P...> = !std::is_const_v<First> && !std::is_base_of_v<Object, First>;

template <class R, class... P>
struct Signature {
    using Out = Results<std::remove_cvref_t<R>>;
    static constexpr const Shape* kParameters[] = {&ConvertBare<P>::shape..., nullptr};

    template <auto F, size_t... I>
    static void Call([[maybe_unused]] Value* in, [[maybe_unused]] Value* out) {
        constexpr bool kMember = std::is_member_function_pointer_v<decltype(F)>;
        if constexpr (std::is_void_v<R> && kMember) {
            CallMember<F>(ConvertBare<P>::From(in[I])...);
        } else if constexpr (std::is_void_v<R>) {
            F(ConvertBare<P>::From(in[I])...);
        } else if constexpr (kMember) {
            Out::Store(CallMember<F>(ConvertBare<P>::From(in[I])...), out);
        } else {
            Out::Store(F(ConvertBare<P>::From(in[I])...), out);
        }
    }

    template <auto F, size_t... I>
    static constexpr Binding Bind(std::index_sequence<I...>) {
        return {Call<F, I...>,
                kParameters,
                sizeof...(P),
                Out::kCount,
                kChangesStruct<P...>,
                Out::kShape,
                FastCallOf<F, R, P...>()};
    }

    template <auto F>
    static constexpr Binding kBinding = Bind<F>(std::index_sequence_for<P...>());
};

// `Self` stands in for the class that defines a member function, which may be an undeclared base.
template <class Self, class R, class... P>
Signature<R, P...> SignatureOf(R (*)(P...));
template <class Self, class R, class C, class... P>
Signature<R, Self&, P...> SignatureOf(R (C::*)(P...));
template <class Self, class R, class C, class... P>
Signature<R, const Self&, P...> SignatureOf(R (C::*)(P...) const);

template <class Self, auto F>
constexpr const Binding* BindingOf() {
    if constexpr (std::is_null_pointer_v<decltype(F)>) {
        return nullptr;
    } else {
        return &decltype(SignatureOf<Self>(F))::template kBinding<F>;
    }
}

template <class T>
const T& Expose(T& field, const void*) {
    return field;
}
template <class T>
Ref<ListView> Expose(std::vector<T>& field, const Object* owner) {
    return ViewOf(field, owner);
}
template <class T>
Ref<MapView> Expose(OrderedMap<T>& field, const Object* owner) {
    return ViewOf(field, owner);
}

template <class Self, auto M>
struct FieldAccess;

template <class Self, class C, class T, T C::*M>
struct FieldAccess<Self, M> {
    static decltype(auto) Get(const Self& self) { return Expose(const_cast<Self&>(self).*M, &self); }
    static void Set(Self& self, T value) { self.*M = std::move(value); }
    static void Clear(Object& self) { static_cast<Self&>(self).*M = T(); }
    static constexpr auto Clearer() {
        if constexpr (std::is_trivially_destructible_v<T>) {
            return nullptr;
        } else {
            return Clear;
        }
    }

    template <bool kGet>
    static constexpr LuaFunction Function() {
        using Functions = FieldFunctions<Self, T, M>;
        if constexpr (!Functions::kSupported) {
            return nullptr;
        } else {
            return kGet ? Functions::Get : Functions::Set;
        }
    }

    static decltype(auto) GetGlobal() { return Expose(Global<C>().*M, static_cast<const Object*>(nullptr)); }
    static void SetGlobal(T value) { Global<C>().*M = std::move(value); }
};

/// The part of a declaration that needs no templates.
class TypeBuilder {
protected:
    using Options = std::initializer_list<MemberOption>;

    explicit TypeBuilder(const TypeInfo& type) : type_(const_cast<TypeInfo&>(type)) {}

    void AddConstructor(const Binding* binding, Options options);
    void AddMethod(const char* name, bool isStatic, const Binding* binding, Options options);
    void AddExtension(const char* name, const Binding* binding, Options options);
    void AddProperty(const char* name, bool isStatic, const Binding* getter, const Binding* setter,
                     Options options);
    void AddField(const char* name, const Binding* getter, const Binding* setter, void (*clear)(Object&),
                  Options options, LuaFunction getFunction = nullptr, LuaFunction setFunction = nullptr);

    TypeInfo& type_;
};

template <class... P>
struct Picker {
    template <class R>
    constexpr auto operator()(R (*function)(P...)) const {
        return function;
    }
    template <class R, class C>
    constexpr auto operator()(R (C::*function)(P...)) const {
        return function;
    }
    template <class R, class C>
    constexpr auto operator()(R (C::*function)(P...) const) const {
        return function;
    }
};

template <class L>
concept Lambda = std::is_empty_v<L> && requires {
    &L::operator();
};

// GCC 12 takes no lambda's own function pointer as a template argument, but does take this one.
template <class L, class Call = decltype(&L::operator())>
struct LambdaFunction;

template <class L, class R, class... P>
struct LambdaFunction<L, R (L::*)(P...) const> {
    static R Call(P... arguments) { return L()(std::forward<P>(arguments)...); }
};

template <class L>
constexpr auto kFunctionOf = &LambdaFunction<L>::Call;

}  // namespace detail

/// Picks one of several C++ overloads by its parameters: `Method<Pick<float, float>(&Box::Resize)>`.
template <class... P>
constexpr detail::Picker<P...> Pick;

/// Declares the members of one type. Each takes its function as a template argument, or as a lambda without
/// captures after the name; for an instance member, a lambda or free function takes the object first.
///
/// A name declared again is a further overload. A function that returns a pair or a tuple has several
/// results, which is how out-parameters reach scripts. Operators are methods named after their metamethod.
template <class T>
class ClassBuilder : detail::TypeBuilder {
public:
    explicit ClassBuilder(const TypeInfo& type) : TypeBuilder(type) {}

    /// Leaves the whole type to scene data.
    ClassBuilder& Hidden() {
        type_.hidden = true;
        return *this;
    }

    template <class... P>
    ClassBuilder& Constructor(std::convertible_to<MemberOption> auto... options) {
        AddConstructor(detail::BindingOf<T, Construct<P...>>(), {options...});
        return *this;
    }
    template <detail::Lambda L>
    ClassBuilder& Factory(L, auto... options) {
        AddConstructor(detail::BindingOf<T, detail::kFunctionOf<L>>(), {options...});
        return *this;
    }

    template <auto F>
    ClassBuilder& Method(const char* name, auto... options) {
        AddMethod(name, false, detail::BindingOf<T, F>(), {options...});
        return *this;
    }
    template <detail::Lambda L>
    ClassBuilder& Method(const char* name, L, auto... options) {
        return Method<detail::kFunctionOf<L>>(name, options...);
    }

    template <auto F>
    ClassBuilder& Static(const char* name, auto... options) {
        AddMethod(name, true, detail::BindingOf<T, F>(), {options...});
        return *this;
    }
    template <detail::Lambda L>
    ClassBuilder& Static(const char* name, L, auto... options) {
        return Static<detail::kFunctionOf<L>>(name, options...);
    }

    /// A static that is also a method of its first parameter's type.
    template <auto F>
    ClassBuilder& Extension(const char* name, auto... options) {
        AddExtension(name, detail::BindingOf<T, F>(), {options...});
        return *this;
    }

    /// A data member. It is reset once its engine object is destroyed, which breaks reference cycles.
    template <auto M>
    ClassBuilder& Field(const char* name, auto... options) {
        using Access = detail::FieldAccess<T, M>;
        AddField(name, detail::BindingOf<T, Access::Get>(), detail::BindingOf<T, Access::Set>(),
                 Access::Clearer(), {options...}, Access::template Function<true>(),
                 Access::template Function<false>());
        return *this;
    }

    /// Either half may be `nullptr`.
    template <auto Getter, auto Setter = nullptr>
    ClassBuilder& Property(const char* name, auto... options) {
        AddProperty(name, false, detail::BindingOf<T, Getter>(), detail::BindingOf<T, Setter>(),
                    {options...});
        return *this;
    }
    template <detail::Lambda G>
    ClassBuilder& Property(const char* name, G, std::convertible_to<MemberOption> auto... options) {
        return Property<detail::kFunctionOf<G>>(name, options...);
    }
    template <detail::Lambda G, detail::Lambda S>
    ClassBuilder& Property(const char* name, G, S, auto... options) {
        return Property<detail::kFunctionOf<G>, detail::kFunctionOf<S>>(name, options...);
    }

    template <auto Getter, auto Setter = nullptr>
    ClassBuilder& StaticProperty(const char* name, auto... options) {
        AddProperty(name, true, detail::BindingOf<T, Getter>(), detail::BindingOf<T, Setter>(), {options...});
        return *this;
    }
    template <detail::Lambda G>
    ClassBuilder& StaticProperty(const char* name, G) {
        return StaticProperty<detail::kFunctionOf<G>>(name);
    }

    /// A static field that is a data member of some `Global`.
    template <auto M>
    ClassBuilder& GlobalField(const char* name, auto... options) {
        using Access = detail::FieldAccess<T, M>;
        return StaticProperty<Access::GetGlobal, Access::SetGlobal>(name, options...);
    }

    template <class C>
    ClassBuilder& Constant(const char* name, const C& value) {
        type_.constants[name] = ToValue(value);
        return *this;
    }

private:
    template <class... P>
    static auto Construct(P... arguments) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return New<T>(std::forward<P>(arguments)...);
        } else {
            return T{arguments...};
        }
    }
};

/// Declares types for scripts, scene data, cloning and messages. Names are dotted and lie under `Host`.
/// A base must be declared before the classes that derive from it; otherwise order does not matter.
class Api {
public:
    /// Declares `Object`, `Bytes` and the container views.
    Api();

    /// If `T` has a public default constructor, scene data and `AddComponent` can make one. Scripts can
    /// only call the constructors that are declared.
    template <class T, class Base = Object>
    ClassBuilder<T> Class(const char* name) {
        static_assert(std::derived_from<T, Base>);
        TypeInfo& type = Add<T>(name, TypeInfo::Kind::Class);
        type.base = &TypeOf<Base>();
        if constexpr (std::is_default_constructible_v<T>) type.create = []() -> Object* { return new T(); };
        return ClassBuilder<T>(type);
    }

    /// A type without a C++ class of its own: its instances are `Base`s that carry its name.
    template <class Base>
    ClassBuilder<Base> PlainClass(const char* name) {
        TypeInfo& type = Registry::Add(name, TypeInfo::Kind::Class, nullptr);
        type.base = &TypeOf<Base>();
        type.create = []() -> Object* { return new Base(); };
        return ClassBuilder<Base>(type);
    }

    /// A class of static members, which also has those of `base`. Scripts may make an empty instance.
    ClassBuilder<Object> StaticClass(const char* name, const char* base = nullptr);

    /// A small value that is copied. It starts as `T{}`, which calling the type without arguments gives.
    template <class T>
    ClassBuilder<T> Struct(const char* name) {
        TypeInfo& type = Add<T>(name, TypeInfo::Kind::Struct);
        type.size = sizeof(T);
        return ClassBuilder<T>(type).template Constructor<>();
    }

    /// A closed set of values: scripts see integers, scene data may use the names, and a value that is not
    /// among them is refused from either.
    template <class E>
    void Enum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
        TypeInfo& type = AddEnum(name, values);
        type.closed = true;
        for (const auto& entry : values) type.closedValues.push_back(static_cast<int64_t>(entry.second));
        std::ranges::sort(type.closedValues);
    }

    /// A bit set, or values that may carry an offset: any value of the underlying type is taken.
    template <class E>
    void OpenEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
        AddEnum(name, values);
    }

    /// Adds members to a type that has been declared elsewhere.
    template <class T>
    ClassBuilder<T> Reopen() {
        return ClassBuilder<T>(TypeOf<T>());
    }
    ClassBuilder<Object> Reopen(const char* staticClass);

private:
    template <class E>
    TypeInfo& AddEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
        TypeInfo& type = Add<E>(name, TypeInfo::Kind::Enum);
        for (const auto& [key, value] : values) type.constants[key] = ToValue(value);
        return type;
    }

    template <class T>
    TypeInfo& Add(const char* name, TypeInfo::Kind kind) {
        TypeInfo& type = Registry::Add(name, kind, &typeid(T));
        detail::declaredType<T> = &type;
        return type;
    }
};

}  // namespace corvane
