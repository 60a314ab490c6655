#pragma once

#include <functional>

#include "base/error.h"
#include "script/convert.h"

namespace corvane {

/// An error raised by a script. `what` is the script's own message.
class ScriptError : public Error {
public:
    explicit ScriptError(const std::string& message, std::string traceback = "")
        : Error(message), traceback_(std::move(traceback)) {}

    const char* Kind() const override { return "ScriptError"; }
    std::string Trace() const override { return traceback_; }

private:
    std::string traceback_;
};

/// Keeps a script value alive. Main thread only, even to copy or drop it; the value is let go at the
/// environment's next tick. Handles of one value are equal.
///
/// Once its environment is disposed, a handle tests false like an empty one, and does nothing.
class LuaHandle {
public:
    explicit operator bool() const;
    /// Never set, as opposed to dead.
    bool empty() const { return !link_; }
    bool operator==(const LuaHandle& other) const { return link_ == other.link_; }

protected:
    LuaHandle() = default;
    LuaHandle(const Value& value, Value::Kind kind) : link_(value.kind() == kind ? value.box() : nullptr) {}

    Ref<RefCounted> link_;
};

class LuaFunctionRef : public LuaHandle {
public:
    LuaFunctionRef() = default;
    LuaFunctionRef(std::nullptr_t) {}
    /// Empty unless `value` is a function.
    explicit LuaFunctionRef(const Value& value) : LuaHandle(value, Value::Kind::Function) {}

    /// Throws `ScriptError` when the function fails. The function may drop this very handle.
    template <class... Args>
    void Call(const Args&... arguments) const {
        const std::initializer_list<Value> values{ToValue(arguments)...};
        Invoke(values, {});
    }

    /// As `Call`, with the function's first result.
    template <class... Args>
    Value CallReturning(const Args&... arguments) const {
        const std::initializer_list<Value> values{ToValue(arguments)...};
        Value result;
        Invoke(values, {&result, 1});
        return result;
    }

    void Invoke(std::span<const Value> arguments, std::span<Value> results) const;

    /// A positive id for native code, 0 for an empty handle. The process never gives it to another function.
    int Reference() const;

    Value value() const { return Value::OfBox(Value::Kind::Function, link_); }
};

class LuaTableRef : public LuaHandle {
public:
    LuaTableRef() = default;
    LuaTableRef(std::nullptr_t) {}
    /// Empty unless `value` is a table.
    explicit LuaTableRef(const Value& value) : LuaHandle(value, Value::Kind::Table) {}

    // These honour metamethods, and so may run scripts and throw `ScriptError`.
    template <class Key>
    Value Get(const Key& key) const {
        return GetValue(ToValue(key));
    }
    template <class Key, class T>
    void Set(const Key& key, const T& value) const {
        SetValue(ToValue(key), ToValue(value));
    }
    template <class Key>
    bool ContainsKey(const Key& key) const {
        return !Get(key).IsNil();
    }

    int Length() const;
    /// The values under the keys 1 to the last positive whole key, with nil in the holes. Throws when the
    /// table is too sparse to be a list.
    std::vector<Value> Elements() const;
    /// The entries that have text keys.
    Value::Record Members() const;

    Value value() const { return Value::OfBox(Value::Kind::Table, link_); }

private:
    Value GetValue(const Value& key) const;
    void SetValue(const Value& key, const Value& value) const;
};

/// A callback that host code and scripts can both supply. An empty or dead one tests false and does nothing.
/// Two are equal when they stand for the same script function.
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    Callback(LuaFunctionRef function) : script_(std::move(function)) {}
    template <class Function>
    requires(!std::derived_from<Function, Callback> && std::invocable<Function, Args...>)
        Callback(Function function)
        : native_(std::move(function)) {}

    /// The callback may replace or drop itself while it runs.
    void operator()(Args... arguments) const {
        if (!native_) return script_.Call(arguments...);
        const auto running = native_;
        running(arguments...);
    }

    explicit operator bool() const { return native_ || script_; }
    /// Never set, as opposed to dead.
    bool empty() const { return !native_ && script_.empty(); }
    bool operator==(const Callback& other) const {
        return !native_ && !other.native_ && script_ == other.script_;
    }

    const LuaFunctionRef& script() const { return script_; }

private:
    LuaFunctionRef script_;
    std::function<void(Args...)> native_;
};

template <>
struct Convert<LuaFunctionRef> {
    static constexpr Shape shape{Shape::Kind::Function, true};
    static Value To(const LuaFunctionRef& function) { return function.value(); }
    static LuaFunctionRef From(Value& value) { return LuaFunctionRef(value); }
};

template <>
struct Convert<LuaTableRef> {
    static constexpr Shape shape{Shape::Kind::Table, true};
    static Value To(const LuaTableRef& table) { return table.value(); }
    static LuaTableRef From(Value& value) { return LuaTableRef(value); }
};

template <class... Args>
struct Convert<Callback<Args...>> : Convert<LuaFunctionRef> {
    static Value To(const Callback<Args...>& callback) { return callback.script().value(); }
};

}  // namespace corvane
