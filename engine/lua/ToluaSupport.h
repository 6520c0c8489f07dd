#pragma once
// Support for generated tolua++ glue (included by every generated binding).
//
// `LUA_FUNCTION` is the .pkg spelling of a parameter that takes a Lua function.
// The bound C++ function receives a handler reference (an int, see
// LuaHandler.h) that it owns from then on: it keeps it (a LuaHandler does the
// release) or hands it back with LuaEngine::releaseHandler. A LUA_FUNCTION
// result or field pushes the referenced function (nil when there is none).
//
// Integers: a script's numbers are doubles, and a C++ conversion of one
// beyond the target's range (or of NaN) is undefined, in practice a wrapped
// or arbitrary value (3e9 and NaN alike stored into an int as -2147483648).
// The hooks make the glue read every integer argument, field and index
// through toluaToInteger instead of a plain cast.
#include <tolua++.h>

#include <cmath>
#include <limits>
#include <type_traits>

using LUA_FUNCTION = int;

namespace eng {

// The check tolua++ makes before a call: a function is expected at `lo`; with
// `def` set (the parameter has a default) a missing value or nil passes too.
int toluaIsFunction(lua_State* L, int lo, int def, tolua_Error* err);
// A new handler reference to the function at `lo`, or `def` when there is none.
int toluaToFunction(lua_State* L, int lo, int def);
void toluaPushFunction(lua_State* L, int handler);

// What a field getter pushes for a field that is itself a bound object (a
// record or list reached in place, inside the object at index 1): tolua++'s
// userdata for it, which from then on keeps the outer object's userdata
// alive. A script that keeps only the field (`list = makeRecord().items`)
// so never sees the collector free the record around it.
void toluaPushMember(lua_State* L, void* member, const char* type);

// Cut toward zero; NaN and the infinities give 0, finite values beyond T's
// range give its nearest end.
template <class T>
T numberToInteger(double value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "an integer type");
    if (!std::isfinite(value)) return 0;
    // 2^digits, exact as a double: the first value beyond T's maximum.
    constexpr double kBeyond = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    if (value >= kBeyond) return std::numeric_limits<T>::max();
    if constexpr (std::is_signed_v<T>) {
        if (value < -kBeyond) return std::numeric_limits<T>::min();
    } else {
        if (value <= -1.0) return 0;
    }
    return static_cast<T>(value);
}

// The number at `lo` (or `def` when there is none) as a T; the glue's check
// has already made sure it is a number.
template <class T>
T toluaToInteger(lua_State* L, int lo, lua_Number def) {
    return numberToInteger<T>(tolua_tonumber(L, lo, def));
}

}  // namespace eng
