// Any body through the login answer's decoding and the login scene's settings: nothing crashes, an
// answer that is not an "ok" object changes nothing, and the player id is never emptied.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "lobby_api/LoginAPI.h"
#include "util/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    static LoginAPI* login = [] {
        LoginAPI* l = LoginAPI::createGuest(nullptr);
        if (l) l->retain();
        return l;
    }();
    if (!ready || !login) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->playerId = "42";
    dc->name = "before";

    Json::Value parsed;
    const bool okObject = ServerJson::parse(body, parsed) && parsed.isObject() &&
                          ServerJson::getString(parsed, "status") == "ok";
    login->decodeText(body);
    if (login->isDecoded && !parsed.isObject()) __builtin_trap();
    if (!okObject && (dc->playerId != "42" || dc->name != "before")) __builtin_trap();
    if (dc->playerId.empty()) __builtin_trap();

    int code = 0;
    if (LoginAPI::readSceneSettings(body, &code) != okObject) __builtin_trap();
    return 0;
}
