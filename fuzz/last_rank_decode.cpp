// Any body through the tournament-result decoder: nothing crashes, only an "ok" object is decoded,
// and decoding never moves the balance (the prize is given apart, once).
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "match/GetLastRankApi.h"
#include "util/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    if (!ready) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    ServerJson::parse(body, parsed);
    const bool ok = parsed.isObject() && ServerJson::getString(parsed, "status") == "ok";

    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->playerId = "42";
    dc->setCoin(1000);
    GetLastRankApi* request = GetLastRankApi::create(nullptr, 4, "42");
    if (request) {
        request->decodeText(body);
        if (request->isDecoded != ok) __builtin_trap();
        const LastRank result = request->getLastRank();
        if (!ok && (dc->getCoin() != 1000 || result.playerName != "Guest10086")) __builtin_trap();
        if (ok && result.gameId != 4) __builtin_trap();
        if (dc->getCoin() != 1000) __builtin_trap();
    }
    eng::ReleasePool::current().drain();
    return 0;
}
