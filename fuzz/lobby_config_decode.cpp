// Any body through the lobby configuration's decoding: nothing crashes, only "ok" and "maintance"
// objects are decoded, and whatever is decoded is safe to use as files: every machine's name and every
// advert picture's name is one plain path segment, and a script machine's archive comes over https
// (or from a loopback host).
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "lobby_api/GetClassicSlotsListAPI.h"
#include "util/SafePath.h"
#include "util/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    if (!ready) return 0;
    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->classic_slots_api = "https://games.fuzz.test";
    EarnFreeInfo fyber;
    fyber.freeID = "FYBER";
    fyber.needShowOfferWall = true;
    dc->frees = {fyber};
    static RLM_API::GetClassicSlotsListAPI* request = [] {
        RLM_API::GetClassicSlotsListAPI* r = RLM_API::GetClassicSlotsListAPI::create(nullptr);
        if (r) r->retain();
        return r;
    }();
    if (!request) return 0;

    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    ServerJson::parse(body, parsed);
    const std::string status = ServerJson::getString(parsed, "status");
    request->decodeText(body);
    if (request->isDecoded != (parsed.isObject() && (status == "ok" || status == "maintance")))
        __builtin_trap();
    for (const GameInfo& game : dc->gameMaps) {
        if (!SafePath::isPlainSegment(game.name)) __builtin_trap();
        if (game.isLua && !game.luaUrl.empty() && !SafePath::isHttpsOrLoopback(game.luaUrl)) __builtin_trap();
    }
    for (const ADInfo& ad : dc->ads) {
        if (!SafePath::isPlainSegment(ad.imgName)) __builtin_trap();
    }
    for (const FreeADInfo& ad : dc->freeAds) {
        if (!SafePath::isPlainSegment(ad.imgName) || ad.freeType != "FYBER") __builtin_trap();
    }
    return 0;
}
