#include "script/lua_state.h"
#include "script/modules.h"

namespace corvane {

// LuaJIT's opener must run only once in a state, and the compiler runs it itself on meeting a 64-bit literal.
int OpenFfi(lua_State* L) {
    constexpr const char* kKey = "corvane.ffi";
    lua_getfield(L, LUA_REGISTRYINDEX, kKey);
    if (lua_istable(L, -1)) return 1;

    LoadHostChunk(L, "return 0LL");
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, "ffi");
    if (!lua_istable(L, -1)) return luaL_error(L, "the ffi module has been unloaded");
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kKey);
    return 1;
}

}  // namespace corvane
