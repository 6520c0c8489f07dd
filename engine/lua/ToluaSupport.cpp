#include "lua/ToluaSupport.h"

#include <cstdlib>

#include "lua/LuaHandler.h"

namespace eng {

int toluaIsFunction(lua_State* L, int lo, int def, tolua_Error* err) {
    if (def && (lua_gettop(L) < std::abs(lo) || lua_isnil(L, lo))) return 1;
    if (lua_isfunction(L, lo)) return 1;
    if (err != nullptr) {
        err->index = lo;
        err->array = 0;
        err->type = "function";
    }
    return 0;
}

int toluaToFunction(lua_State* L, int lo, int def) {
    int handler = refLuaFunction(L, lo);
    return handler != 0 ? handler : def;
}

void toluaPushFunction(lua_State* L, int handler) {
    pushLuaFunction(L, handler);
}

}  // namespace eng
