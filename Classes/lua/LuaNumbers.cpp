/*
 * Carries Glong values to and from Lua as ordinary Lua numbers.
 */
#include "lua/LuaNumbers.h"

#include <cstdlib>

#include "lua/ToluaSupport.h"

namespace tbx {

Glong numberToGlong(double value) {
    return eng::numberToInteger<Glong>(value);
}

int toluaIsGlong(lua_State* L, int lo, int def, tolua_Error* err) {
    return tolua_isnumber(L, lo, def, err);
}

Glong toluaToGlong(lua_State* L, int lo, Glong def) {
    // The absolute value lets negative indices pass the same test: with two values on the stack, 3
    // and -3 both give def.
    if (lua_gettop(L) < std::abs(lo)) return def;
    return numberToGlong(lua_tonumber(L, lo));
}

void toluaPushGlong(lua_State* L, Glong value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
}

}  // namespace tbx
