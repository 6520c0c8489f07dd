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

namespace {
// Its address is the registry key of the table from a field's userdata to the
// userdata of the object holding it (weak keys: an entry goes with the field's
// userdata).
char g_ownersKey = 0;
}  // namespace

void toluaPushMember(lua_State* L, void* member, const char* type) {
    int top = lua_gettop(L);
    tolua_pushusertype(L, member, type);
    if (lua_gettop(L) != top + 1 || !lua_isuserdata(L, -1) || !lua_isuserdata(L, 1)) return;
    lua_pushlightuserdata(L, &g_ownersKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, &g_ownersKey);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(L, -2);
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

}  // namespace eng
