#pragma once
// Signed 64-bit numbers (coins, experience, jackpots, times) as scripts see them: Lua numbers are
// doubles, exact up to 2^53. Every conversion from a script's number goes through numberToGlong, so a
// NaN, an infinity or a value beyond the 64-bit range never reaches a C++ conversion that would be
// undefined.
//
// `Glong` is also the .pkg spelling of such a value: the core's tolua++ hooks (tbx_tolua_hooks.lua)
// make the generated glue check, read and push it with the functions below.
#include <tolua++.h>

#include <cstdint>

using Glong = std::int64_t;

namespace tbx {

// Cut toward zero; NaN and the infinities give 0, finite values beyond the range give its nearest end.
Glong numberToGlong(double value);

// What the glue calls for a Glong argument, field or result (tolua++'s number pattern).
int toluaIsGlong(lua_State* L, int lo, int def, tolua_Error* err);
Glong toluaToGlong(lua_State* L, int lo, Glong def);
void toluaPushGlong(lua_State* L, Glong value);

}  // namespace tbx
