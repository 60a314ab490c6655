// The built-in module "rapidjson".

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/json.h"
#include "script/lua_state.h"
#include "script/modules.h"

namespace corvane {
namespace {

// The module's functions have the metatable that marks decoded arrays as their first upvalue. Without the
// mark, an empty array would be encoded as an empty object. The second is a table with weak keys from each
// decoded object to the list of its keys, so that encoding keeps their order.
constexpr int kArrayMark = lua_upvalueindex(1);
constexpr int kKeyOrders = lua_upvalueindex(2);

// Leaves exactly one value on the stack, whatever the kind, and the recursive calls below count on
// that when they store a member or an element.
void PushJson(lua_State* L, const Json& json) {
    luaL_checkstack(L, 4, "JSON value");
    // Null becomes a light userdata, equal to the module's `null` field, because a nil would drop
    // the key from its object or leave a hole in its array.
    if (json.IsNull()) return lua_pushlightuserdata(L, nullptr);
    if (json.IsBool()) return lua_pushboolean(L, json.AsBool());
    if (json.IsInteger()) return PushInteger(L, json.AsInteger());
    if (json.IsUnsignedInteger()) return PushUnsigned(L, json.AsUnsignedInteger());
    if (json.IsNumber()) return lua_pushnumber(L, json.AsNumber());
    if (json.IsString()) return PushString(L, json.AsString());

    if (json.IsObject()) {
        lua_createtable(L, 0, json.AsObject().size());
        // The list of keys lies above the object while the loop runs. Each key is pushed twice:
        // the copy goes into the list, and the original stays below the member's value for
        // `lua_rawset`.
        lua_createtable(L, json.AsObject().size(), 0);
        int position = 0;
        for (const auto& [key, member] : json.AsObject()) {
            PushString(L, key);
            lua_pushvalue(L, -1);
            lua_rawseti(L, -3, ++position);
            PushJson(L, member);
            lua_rawset(L, -4);
        }
        // Turns object, list into object, object, list, so that the store uses up one reference to
        // the object and leaves the other as the result.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, kKeyOrders);
        return;
    }
    lua_createtable(L, json.AsArray().size(), 0);
    int key = 0;
    for (const Json& element : json.AsArray()) {
        PushJson(L, element);
        lua_rawseti(L, -2, ++key);
    }
    lua_pushvalue(L, kArrayMark);
    lua_setmetatable(L, -2);
}

/// Whether the keys of the table on top are exactly 1 to its length.
bool IsArray(lua_State* L) {
    // With holes, Lua may report any border as the length. For keys 1, 2 and 4 it is 2 or 4: with
    // 2, key 4 is out of range; with 4, the count of 3 differs. Both give false.
    const size_t length = lua_objlen(L, -1);
    size_t count = 0;
    bool inRange = true;
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1), ++count) {
        const double key = lua_type(L, -2) == LUA_TNUMBER ? lua_tonumber(L, -2) : 0;
        inRange = inRange && key >= 1 && key <= static_cast<double>(length) && key == std::floor(key);
    }
    if (count > 0) return inRange && count == length;
    // Only an empty table gets here, so the mark never overrides the keys: a decoded array that
    // gains a named key is encoded as an object.
    if (!lua_getmetatable(L, -1)) return false;
    const bool marked = lua_rawequal(L, -1, kArrayMark);
    lua_pop(L, 1);
    return marked;
}

Json TopToJson(lua_State* L, int depth);

Json TableToJson(lua_State* L, int depth) {
    // A table that holds itself has no end, so this limit is also what stops the recursion.
    // `Encode` starts at depth 0 and each nested table adds one.
    if (depth >= Json::kMaxDepth)
        throw Error("rapidjson.encode: the table is nested too deeply or holds itself");
    luaL_checkstack(L, 4, "JSON value");
    if (IsArray(L)) {
        Json::Array elements;
        for (int i = 1, length = lua_objlen(L, -1); i <= length; ++i, lua_pop(L, 1)) {
            lua_rawgeti(L, -1, i);
            elements.push_back(TopToJson(L, depth + 1));
        }
        return elements;
    }
    Json::Members members;
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 2)) {
        Json member = TopToJson(L, depth + 1);
        // The key is read from a copy, since turning a number key into a string in place would
        // confuse the next `lua_next`. The loop then pops the copy and the value and keeps the
        // key.
        lua_pushvalue(L, -2);
        if (!lua_isstring(L, -1)) throw Error("rapidjson.encode: a key must be a string or a number");
        members.emplace_back(ReadString(L, -1), std::move(member));
    }
    // A decoded object keeps the order of its keys; other keys follow in sorted order, since Lua's order
    // changes from run to run.
    std::unordered_map<std::string_view, size_t> rank;
    lua_pushvalue(L, -1);
    lua_rawget(L, kKeyOrders);
    if (lua_istable(L, -1)) {
        for (size_t i = 1, count = lua_objlen(L, -1); i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            // The views in `rank` point at strings held by the list, so the list stays on the
            // stack until the sort is done.
            if (lua_type(L, -1) == LUA_TSTRING) rank.emplace(ReadStringView(L, -1), i);
            lua_pop(L, 1);
        }
    }
    const auto order = [&](const auto& member) {
        const auto found = rank.find(member.first);
        return std::pair(found == rank.end() ? SIZE_MAX : found->second, std::string_view(member.first));
    };
    // If "b" and "a" were decoded in that order and the script added "d" and "c", the ranks are 1,
    // 2, SIZE_MAX and SIZE_MAX, and the result is b, a, c, d.
    std::ranges::sort(members, {}, order);
    lua_pop(L, 1);
    return members;
}

Json TopToJson(lua_State* L, int depth) {
    switch (lua_type(L, -1)) {
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return lua_toboolean(L, -1) != 0;
        case LUA_TSTRING: return ReadString(L, -1);
        case LUA_TTABLE: return TableToJson(L, depth);
        case LUA_TNUMBER: {
            const double number = lua_tonumber(L, -1);
            if (!std::isfinite(number)) throw Error("rapidjson.encode: JSON has no form for NaN or infinity");
            // Whole numbers up to 2^53 are written as integers, so 3.0 becomes 3 while 0.5 stays a
            // double. Beyond that, doubles no longer hold every integer.
            if (number == std::floor(number) && std::abs(number) <= 0x1p53)
                return static_cast<int64_t>(number);
            return number;
        }
    }
    if (lua_islightuserdata(L, -1) && !lua_touserdata(L, -1)) return {};
    if (const auto wide = ReadWideInteger(L, lua_gettop(L))) {
        if (wide->isUnsigned) return wide->bits;
        return static_cast<int64_t>(wide->bits);
    }
    throw Error(std::string("rapidjson.encode: JSON has no form for a ") + luaL_typename(L, -1));
}

int Encode(lua_State* L) {
    // Puts the first argument on top, where `TopToJson` reads it; a missing one becomes nil and is
    // encoded as null.
    lua_settop(L, 1);
    PushString(L, TopToJson(L, 0).Dump());
    return 1;
}

int Decode(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING)
        throw Error(std::string("rapidjson.decode expects a string, got ") + luaL_typename(L, 1));
    Json json;
    try {
        json = Json::Parse(ReadStringView(L, 1));
    } catch (const Error& error) {
        // Malformed text gives nil and a message instead of an error. A valid "null" cannot be
        // mistaken for it, since that decodes to the light userdata.
        lua_pushnil(L);
        lua_pushstring(L, error.what());
        return 2;
    }
    PushJson(L, json);
    return 1;
}

}  // namespace

int OpenRapidJson(lua_State* L) {
    constexpr luaL_Reg kFunctions[] = {{"encode", Guarded<Encode>}, {"decode", Guarded<Decode>}, {}};
    // From the bottom: the module, the array mark, the table of key orders and that table's
    // metatable. `luaL_setfuncs` takes the middle two as upvalues 1 and 2, so their order must
    // match `kArrayMark` and `kKeyOrders`.
    lua_newtable(L);
    lua_newtable(L);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    luaL_setfuncs(L, kFunctions, 2);
    lua_pushlightuserdata(L, nullptr);
    lua_setfield(L, -2, "null");
    return 1;
}

}  // namespace corvane
