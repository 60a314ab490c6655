// The built-in module "pb".

#include "script/lua_state.h"
#include "script/modules.h"

namespace corvane {

int OpenPb(lua_State* L) {
    return luaL_error(L, "the pb module is not available yet");
}

}  // namespace corvane
