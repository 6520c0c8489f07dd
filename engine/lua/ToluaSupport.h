#pragma once
// Support for generated tolua++ glue (included by every generated binding).
//
// `LUA_FUNCTION` is the .pkg spelling of a parameter that takes a Lua function.
// The bound C++ function receives a handler reference (an int, see
// LuaHandler.h) that it owns from then on: it keeps it (a LuaHandler does the
// release) or hands it back with LuaEngine::releaseHandler. A LUA_FUNCTION
// result or field pushes the referenced function (nil when there is none).
#include <tolua++.h>

using LUA_FUNCTION = int;

namespace eng {

// The check tolua++ makes before a call: a function is expected at `lo`; with
// `def` set (the parameter has a default) a missing value or nil passes too.
int toluaIsFunction(lua_State* L, int lo, int def, tolua_Error* err);
// A new handler reference to the function at `lo`, or `def` when there is none.
int toluaToFunction(lua_State* L, int lo, int def);
void toluaPushFunction(lua_State* L, int handler);

}  // namespace eng
