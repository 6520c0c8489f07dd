// Any body through the quick-match decoders (the ranking, the last win): nothing crashes, only an
// "ok" object is decoded, a refusal leaves the shared state as it was, only rows that exist come out
// of an answer, and no decoder moves the balance.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "match/GetMatchAPI.h"
#include "match/QuickMatchCenter.h"
#include "match/SunmarshGetNotificationAPI.h"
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
    QuickMatchCenter::resetForTest();
    QuickMatchCenter* center = QuickMatchCenter::getInstance(tbx_match);

    GetMatchAPI* ranking = GetMatchAPI::createTBXMatch(nullptr);
    if (ranking) {
        ranking->decodeText(body);
        if (ranking->isDecoded != ok) __builtin_trap();
        if (!ok && (center->topRanks.size() != 3 || center->playerRange.size() != 5 ||
                    center->matchStatus != QuickMatchCenter::kUnknown || center->currentTourId != -1)) {
            __builtin_trap();
        }
        if (ok) {
            for (const QuickMatchInfo& row : center->topRanks) {
                if (!row.isExist || row.rank != 0) __builtin_trap();
            }
            for (const QuickMatchInfo& row : center->playerRange) {
                if (!row.isExist || row.bonus != 0) __builtin_trap();
            }
        }
        if (center->matchStatus < 0 || center->matchStatus > 2) __builtin_trap();
        (void)center->findUserRank();
        (void)center->findUserTop();
    }
    SunmarshGetNotificationAPI* lastWin = SunmarshGetNotificationAPI::createTBX(nullptr);
    if (lastWin) {
        lastWin->decodeText(body);
        if (lastWin->isDecoded != ok) __builtin_trap();
        if (!ok && (lastWin->getCDTime() != -1 || lastWin->getNotification().isExist)) __builtin_trap();
    }
    if (dc->getCoin() != 1000) __builtin_trap();
    eng::ReleasePool::current().drain();
    return 0;
}
