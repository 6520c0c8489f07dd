#include "scripting/LuaNumbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tbx {

Glong numberToGlong(double value) {
    if (!std::isfinite(value)) return 0;
    // 2^63 is exact as a double; every double at or beyond it is out of range. -2^63 itself is in range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<Glong>::max();
    if (value < -kLimit) return std::numeric_limits<Glong>::min();
    return static_cast<Glong>(value);
}

int toluaIsGlong(lua_State* L, int lo, int def, tolua_Error* err) {
    return tolua_isnumber(L, lo, def, err);
}

Glong toluaToGlong(lua_State* L, int lo, Glong def) {
    if (lua_gettop(L) < std::abs(lo)) return def;
    return numberToGlong(lua_tonumber(L, lo));
}

void toluaPushGlong(lua_State* L, Glong value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
}

}  // namespace tbx
