#include "script/lua_refs.h"

#include <algorithm>
#include <cmath>

#include "script/lua_state.h"

namespace corvane {
namespace {

/// Runs `body` with the linked value on the stack, at index 1.
template <class Body>
void With(const Ref<RefCounted>& handle, Body body) {
    const Ref<LuaState::Link> link = static_cast<LuaState::Link*>(handle.get());
    LuaState& state = *link->state;
    state.Protect([&](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, link->slot);
        body(state, L);
    });
}

// A script that has disposed its own environment runs on, and the lists that it passes must still arrive.
bool CanRead(const Ref<RefCounted>& handle) {
    return handle && static_cast<LuaState::Link&>(*handle).state->open();
}

}  // namespace

LuaHandle::operator bool() const {
    return link_ && !static_cast<LuaState::Link&>(*link_).state->disposed();
}

void LuaFunctionRef::Invoke(std::span<const Value> arguments, std::span<Value> results) const {
    if (!*this) return;
    With(link_, [&](LuaState& state, lua_State* L) {
        for (const Value& argument : arguments) state.Push(L, argument);
        lua_call(L, arguments.size(), results.size());
        for (size_t i = 0; i < results.size(); ++i) results[i] = state.Read(L, i + 1);
    });
}

int LuaFunctionRef::Reference() const {
    static int lastId = 0;
    if (!link_) return 0;
    int& id = static_cast<LuaState::Link&>(*link_).id;
    if (id == 0) id = ++lastId;
    return id;
}

Value LuaTableRef::GetValue(const Value& key) const {
    Value result;
    if (!*this) return result;
    With(link_, [&](LuaState& state, lua_State* L) {
        state.Push(L, key);
        lua_gettable(L, 1);
        result = state.Read(L, 2);
    });
    return result;
}

void LuaTableRef::SetValue(const Value& key, const Value& value) const {
    if (!*this) return;
    With(link_, [&](LuaState& state, lua_State* L) {
        state.Push(L, key);
        state.Push(L, value);
        lua_settable(L, 1);
    });
}

int LuaTableRef::Length() const {
    int length = 0;
    if (*this) With(link_, [&](LuaState&, lua_State* L) { length = lua_objlen(L, 1); });
    return length;
}

std::vector<Value> LuaTableRef::Elements() const {
    // A table with a few well-placed keys can claim any length.
    constexpr size_t kMaxHoles = 1 << 16;
    std::vector<Value> elements;
    if (!CanRead(link_)) return elements;
    With(link_, [&](LuaState& state, lua_State* L) {
        // The length operator may stop at any hole, so the list runs to the last positive whole key, and a
        // hole arrives as nil for the element's type to take or refuse. Other keys are no elements.
        double last = static_cast<double>(lua_objlen(L, 1));
        size_t count = 0;
        for (lua_pushnil(L); lua_next(L, 1); lua_pop(L, 1)) {
            if (lua_type(L, 2) != LUA_TNUMBER) continue;
            const double key = lua_tonumber(L, 2);
            if (key < 1 || key != std::floor(key)) continue;
            ++count;
            last = std::max(last, key);
        }
        if (last - static_cast<double>(count) > kMaxHoles)
            throw Error("the table is too sparse to be a list");
        const auto length = static_cast<size_t>(last);
        elements.reserve(length);
        for (size_t i = 1; i <= length; ++i) {
            lua_rawgeti(L, 1, i);
            elements.push_back(state.Read(L, 2));
            lua_pop(L, 1);
        }
    });
    return elements;
}

Value::Record LuaTableRef::Members() const {
    Value::Record members;
    if (!CanRead(link_)) return members;
    With(link_, [&](LuaState& state, lua_State* L) {
        for (lua_pushnil(L); lua_next(L, 1); lua_pop(L, 1)) {
            if (lua_type(L, 2) == LUA_TSTRING) members.emplace_back(ReadString(L, 2), state.Read(L, 3));
        }
    });
    return members;
}

}  // namespace corvane
