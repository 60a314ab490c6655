#pragma once

// The openers of the built-in modules. Private to this folder.

struct lua_State;

extern "C" int luaopen_lpeg(lua_State* L);

namespace corvane {

int OpenFfi(lua_State* L);
int OpenPb(lua_State* L);
int OpenRapidJson(lua_State* L);

}  // namespace corvane
