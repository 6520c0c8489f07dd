/*
 * Stores Lua functions in one registry table under int ids and finds them again by id. The
 * registry keeps them from being collected, and LuaHandler adds ownership by releasing its id
 * through the current engine. The counter lives outside the Lua state, so a new state continues
 * the numbering.
 */
#include "lua/LuaHandler.h"

#include "base/MainThread.h"
#include "lua/LuaEngine.h"

namespace eng {
namespace {

// Its address is the registry key of the handler table.
char g_handlersKey = 0;
int g_lastHandler = 0;

// With five values on the stack, -2 becomes 5 - 2 + 1 = 4, which stays right after further pushes;
// pseudo-indices pass unchanged.
int absoluteIndex(lua_State* L, int index) {
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

// Pushes the handler table, creating it on first use.
void pushHandlerTable(lua_State* L) {
    lua_pushlightuserdata(L, &g_handlersKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &g_handlersKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

int refLuaFunction(lua_State* L, int index) {
    if (L == nullptr || !lua_isfunction(L, index) || !lua_checkstack(L, 3)) return 0;
    index = absoluteIndex(L, index);
    if (++g_lastHandler <= 0) g_lastHandler = 1;
    int handler = g_lastHandler;
    pushHandlerTable(L);
    lua_pushvalue(L, index);
    lua_rawseti(L, -2, handler);
    lua_pop(L, 1);
    return handler;
}

void unrefLuaFunction(lua_State* L, int handler) {
    if (L == nullptr || handler == 0 || !lua_checkstack(L, 3)) return;
    pushHandlerTable(L);
    lua_rawgeti(L, -1, handler);
    bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (present) {
        lua_pushnil(L);
        lua_rawseti(L, -2, handler);
    }
    lua_pop(L, 1);
}

bool pushLuaFunction(lua_State* L, int handler) {
    // Here nothing is pushed, unlike the other failures, so callers restore a saved top.
    if (!lua_checkstack(L, 2)) return false;
    if (handler == 0) {
        lua_pushnil(L);
        return false;
    }
    pushHandlerTable(L);
    lua_rawgeti(L, -1, handler);
    lua_remove(L, -2);
    return lua_isfunction(L, -1);
}

LuaHandler& LuaHandler::operator=(LuaHandler&& other) noexcept {
    if (this != &other) {
        reset(other.m_handler);
        // Otherwise both objects would release the same id.
        other.m_handler = 0;
    }
    return *this;
}

void LuaHandler::reset(int handler) {
    // Resetting to the id already held must not release it, or this object would keep a dead one.
    if (m_handler != 0 && m_handler != handler) {
        // The state is main-thread only: off it, the reference is left to the state's end.
        ENG_CHECK_MAIN_THREAD();
        LuaEngine* engine = LuaEngine::current();
        if (engine != nullptr && isMainThread()) engine->releaseHandler(m_handler);
    }
    m_handler = handler;
}

}  // namespace eng
