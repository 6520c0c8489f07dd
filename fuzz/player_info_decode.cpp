// Any body through the player-information decoder: nothing crashes, every JSON answer counts as
// decoded, an answer that is not an "ok" object changes nothing but the cleared side game, a
// balance that is not an integer is kept, and a side game's target is one of its stages or its
// plain value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "classic_slots/records/GetPlayerInfoAPI.h"
#include "util/GameInfo.h"
#include "util/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    if (!ready) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    const bool json = ServerJson::parse(body, parsed);
    const bool ok = parsed.isObject() && ServerJson::getString(parsed, "status") == "ok";

    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->playerId = "100001";
    dc->setCoin(1000000);
    dc->setGem(20);
    dc->level = 3;
    dc->denominations = {25, 50};
    dc->freeSpinGame.credits_to_award = 4;
    dc->freeSpinGame.leftTime = 6;
    GameInfo info;
    info.gameId = 7;
    GetPlayerInfoAPI* request = GetPlayerInfoAPI::create(nullptr, info);
    if (!request) return 0;
    request->decodeText(body);
    if (request->isDecoded != json) __builtin_trap();

    if (!ok) {
        if (dc->getCoin() != 1000000 || dc->getGem() != 20 || dc->level != 3) __builtin_trap();
        if (dc->denominations != std::vector<int>{25, 50}) __builtin_trap();
        if (dc->freeSpinGame.credits_to_award != 4 || dc->freeSpinGame.leftTime != 6) __builtin_trap();
    } else {
        if (!ServerJson::member(parsed, "credits").isIntegral() && dc->getCoin() != 1000000) __builtin_trap();
        if (!ServerJson::member(parsed, "gems").isIntegral() && dc->getGem() != 20) __builtin_trap();
    }
    const FreeSpinGame& side = dc->freeSpinGame;
    if (!side.stages.empty() && side.max != side.stageTarget()) {
        // Only a later element with a plain "max" may leave stages of an earlier one behind.
        bool plainMax = false;
        for (const Json::Value& game : ServerJson::member(parsed, "games")) {
            if (game.isObject() && !ServerJson::member(game, "max").isArray()) plainMax = true;
        }
        if (!plainMax) __builtin_trap();
    }
    eng::ReleasePool::current().drain();
    return 0;
}
