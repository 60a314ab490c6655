#pragma once

// How declared types and their instances appear in Lua. Private to this folder.

#include "script/lua_state.h"

namespace corvane {

/// Sets the globals `Host` and `binding`, and teaches `pairs` and `ipairs` the container views.
void OpenBinding(lua_State* L);

void PushType(lua_State* L, const TypeInfo& type);
void PushStruct(lua_State* L, const Value& value);
/// Always the same script value for one object, for as long as scripts hold it.
void PushObject(lua_State* L, LuaState& state, Object& object);

/// The type that the table at `index` stands for, or null.
const TypeInfo* ReadType(lua_State* L, int index);
/// The object or struct at `index`; nil for anything else.
Value ReadInstance(lua_State* L, int index);

/// Lets go of the object in a pool slot. Its script value lives on as a destroyed object.
void DetachObject(lua_State* L, LuaState& state, int slot);

}  // namespace corvane
