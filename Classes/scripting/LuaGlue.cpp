/*
 * Hands scripts the shared singletons and an HTTP response body, as raw bytes or as text.
 */
#include "scripting/LuaGlue.h"

#include "network/ZQHTTPRequest.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

DataCenter* dataCenterInstance() {
    return Singleton<DataCenter>::getInstance();
}

Util* utilInstance() {
    return Singleton<Util>::getInstance();
}

int getResponseDataLua(ZQHTTPRequest* self, lua_State* L) {
    // A failed read must still leave one string, since the returned top index names the result.
    if (self->getResponseDataLua(L) != 1) lua_pushlstring(L, "", 0);
    return lua_gettop(L);
}

std::string getResponseData(ZQHTTPRequest* self) {
    const std::string body = self->getResponseString();
    return body.substr(0, body.find('\0'));
}
