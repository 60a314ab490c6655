#pragma once

// The short road of a call: arguments read straight off the Lua stack, without `Value`s. It serves members
// whose parameters and result are all numbers, booleans, enumerations and live objects, which is what most
// calls in a frame are. Private to the binding; api.h instantiates it.

#include <concepts>
#include <limits>
#include <tuple>
#include <type_traits>

#include "script/type_info.h"

struct lua_State;

namespace corvane::detail {

/// What a number or boolean parameter of the short road takes.
enum class FastKind : uint8_t { Number, Bool };

/// A number or a boolean, as read.
struct FastSlot {
    double number;
    bool flag;
};

/// Reads the number or boolean at `index` as `kind` says, or fails.
bool FastValue(lua_State* L, int index, FastKind kind, FastSlot& slot);
/// The live object of type `type` at `index`, or null.
Object* FastObject(lua_State* L, int index, const TypeInfo* type);

void FastPushNumber(lua_State* L, double number);
void FastPushInteger(lua_State* L, int64_t integer);
void FastPushUnsigned(lua_State* L, uint64_t integer);
void FastPushBool(lua_State* L, bool flag);

/// One parameter of the short road. `Read` takes its argument, and fails for anything that the long road
/// would have to fit, convert or refuse; the long road then takes the call and explains a refusal.
template <class P>
struct FastArgument {
    static constexpr bool kSupported = false;
};

/// Reads a number or a boolean: from `numbers` when the Lua code in front of the call has checked and stored
/// them there, in order and a boolean as 0 or 1, else from the stack.
template <class Argument>
bool ReadScalar(Argument& argument, lua_State* L, int& index, const double*& numbers) {
    FastSlot slot{};
    if (numbers) {
        slot.number = *numbers;
        slot.flag = *numbers++ != 0;
    } else if (!FastValue(L, index++, Argument::kKind, slot)) {
        return false;
    }
    return argument.From(slot);
}

template <std::floating_point P>
struct FastArgument<P> {
    static constexpr bool kSupported = true;
    static constexpr FastKind kKind = FastKind::Number;
    bool Read(lua_State* L, int& index, const double*& numbers) {
        return ReadScalar(*this, L, index, numbers);
    }
    bool From(const FastSlot& slot) {
        value = static_cast<P>(slot.number);
        return true;
    }
    P Get() const { return value; }
    P value{};
};

template <class P>
requires(std::integral<P> && !std::same_as<P, bool>) || std::is_enum_v<P> struct FastArgument<P> {
    using Integer =
        typename std::conditional_t<std::is_enum_v<P>, std::underlying_type<P>, std::type_identity<P>>::type;
    using Limits = std::numeric_limits<Integer>;
    static constexpr bool kSupported = true;
    static constexpr FastKind kKind = FastKind::Number;

    bool Read(lua_State* L, int& index, const double*& numbers) {
        return ReadScalar(*this, L, index, numbers);
    }
    bool From(const FastSlot& slot) {
        // 64-bit parameters also take cdata beyond 2^53, which only the long road reads.
        constexpr bool kNarrow = sizeof(Integer) < 8;
        constexpr double kMin = kNarrow             ? static_cast<double>(Limits::min())
                                : Limits::is_signed ? -0x1p53
                                                    : 0;
        constexpr double kMax = kNarrow ? static_cast<double>(Limits::max()) : 0x1p53;
        if (!(slot.number >= kMin && slot.number <= kMax)) return false;
        const auto integer = static_cast<Integer>(slot.number);
        value = static_cast<P>(integer);
        if constexpr (std::is_enum_v<P>) {
            const TypeInfo* type = declaredType<P>;
            if (type && !type->Takes(integer)) return false;
        }
        return static_cast<double>(integer) == slot.number;
    }
    P Get() const { return value; }
    P value{};
};

template <>
struct FastArgument<bool> {
    static constexpr bool kSupported = true;
    static constexpr FastKind kKind = FastKind::Bool;
    bool Read(lua_State* L, int& index, const double*& numbers) {
        return ReadScalar(*this, L, index, numbers);
    }
    bool From(const FastSlot& slot) {
        value = slot.flag;
        return true;
    }
    bool Get() const { return value; }
    bool value = false;
};

template <class T>
requires std::derived_from<std::remove_const_t<T>, Object>
struct FastArgument<T&> {
    static constexpr bool kSupported = true;
    bool Read(lua_State* L, int& index, const double*&) {
        object = static_cast<T*>(FastObject(L, index++, declaredType<std::remove_const_t<T>>));
        return object != nullptr;
    }
    T& Get() const { return *object; }
    T* object = nullptr;
};

template <class R>
constexpr bool kFastResult = std::is_void_v<R> || std::is_arithmetic_v<R> || std::is_enum_v<R>;

template <class R>
void FastPush(lua_State* L, const R& result) {
    if constexpr (std::same_as<R, bool>) {
        FastPushBool(L, result);
    } else if constexpr (std::is_floating_point_v<R>) {
        FastPushNumber(L, result);
    } else if constexpr (std::is_unsigned_v<R> && sizeof(R) == 8) {
        FastPushUnsigned(L, result);
    } else {
        FastPushInteger(L, static_cast<int64_t>(result));
    }
}

/// Calls `F` with the arguments from `first` on, which must be exactly as many as it has parameters, and
/// pushes its result. False, before anything has run, when an argument is not for the short road.
template <auto F, class R, class... P, size_t... I>
bool CallFast(lua_State* L, int first, [[maybe_unused]] const double* numbers, std::index_sequence<I...>) {
    std::tuple<FastArgument<P>...> arguments;
    [[maybe_unused]] int index = first;
    if (!(std::get<I>(arguments).Read(L, index, numbers) && ...)) return false;

    const auto call = [&]() -> decltype(auto) {
        if constexpr (std::is_member_function_pointer_v<decltype(F)>) {
            return [](auto& self, auto&&... rest) -> decltype(auto) {
                return (self.*F)(std::forward<decltype(rest)>(rest)...);
            }(std::get<I>(arguments).Get()...);
        } else {
            return F(std::get<I>(arguments).Get()...);
        }
    };
    if constexpr (std::is_void_v<R>) {
        call();
    } else {
        FastPush<std::remove_cvref_t<R>>(L, call());
    }
    return true;
}

using FastCall = bool (*)(lua_State* L, int first, const double* numbers);
using LuaFunction = int (*)(lua_State* L);

/// Hands the call to the long road of the member whose function is running.
int FastFallback(lua_State* L);

/// The accessors of an object's field that holds a number, a boolean or an enumeration, as functions that Lua
/// calls directly: nothing that they do can call back into scripts, or fail once their arguments are read.
template <class Self, class T, auto M>
struct FieldFunctions {
    static constexpr bool kSupported = std::derived_from<Self, Object> && FastArgument<T>::kSupported;

    static int Get(lua_State* L) {
        Object* self = FastObject(L, 1, declaredType<Self>);
        if (!self) return FastFallback(L);
        FastPush<T>(L, static_cast<Self*>(self)->*M);
        return 1;
    }

    static int Set(lua_State* L) {
        Object* self = FastObject(L, 1, declaredType<Self>);
        FastSlot slot{};
        FastArgument<T> value;
        if (!self || !FastValue(L, 2, FastArgument<T>::kKind, slot) || !value.From(slot))
            return FastFallback(L);
        static_cast<Self*>(self)->*M = value.Get();
        return 0;
    }
};

template <auto F, class R, class... P>
struct FastCaller {
    static bool Call(lua_State* L, int first, const double* numbers) {
        return CallFast<F, R, P...>(L, first, numbers, std::index_sequence_for<P...>());
    }
};

/// Null for a member that only the long road can call.
template <auto F, class R, class... P>
constexpr FastCall FastCallOf() {
    if constexpr ((FastArgument<P>::kSupported && ...) && kFastResult<std::remove_cvref_t<R>>) {
        return FastCaller<F, R, P...>::Call;
    } else {
        return nullptr;
    }
}

}  // namespace corvane::detail
