/*
 * Connects HTTP requests to the script engine: openModule installs three static callbacks, then
 * opens the binding module. A request later uses them to fire its handler, push its bytes and drop
 * the handler.
 */
#include "scripting/TbxLuaModule.h"

#include <lua.hpp>

#include "lua/LuaEngine.h"
#include "lua/LuaValue.h"
#include "network/ZQHTTPRequest.h"

namespace {

void callRequestHandler(int handler, const char* eventName, ZQHTTPRequest* request) {
    eng::LuaEngine* engine = eng::LuaEngine::current();
    // Without a running engine the event is dropped.
    if (engine == nullptr) return;
    engine->callHandlerWithTable(
        handler, {{"name", eventName}, {"request", eng::LuaValue::object(request, "ZQHTTPRequest")}});
}

int pushBytes(lua_State* L, const char* data, std::size_t length) {
    lua_pushlstring(L, data, length);
    return 1;
}

void releaseRequestHandler(int handler) {
    // The handler died with its state when the engine has gone or started afresh.
    if (eng::LuaEngine* engine = eng::LuaEngine::current()) engine->releaseHandler(handler);
}

}  // namespace

namespace tbx {

bool openModule(eng::LuaEngine& engine) {
    // The hooks go in first, so they are set before a script can use the module; they stay if
    // opening fails.
    ZQHTTPRequest::ScriptHooks hooks;
    hooks.callHandler = callRequestHandler;
    hooks.pushString = pushBytes;
    hooks.releaseHandler = releaseRequestHandler;
    ZQHTTPRequest::setScriptHooks(hooks);
    return engine.openModule("tbx_luabinding", luaopen_tbx_luabinding);
}

}  // namespace tbx
