// Any body through the tournament server's decoders (the four leaderboards, the ranks, the result by
// id, the latest win notice): nothing crashes, only an "ok" object is decoded, no decoder moves the
// balance, the rows come rank 1 first and the next poll is never sooner than a second.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "match/GetNotificationAPI.h"
#include "match/GetRankAPI.h"
#include "match/GetTourByIDApi.h"
#include "match/MatchAPI.h"
#include "util/ServerJson.h"

namespace {

template <class T>
void decodeWith(T* request, const std::string& body, bool ok) {
    if (!request) return;
    request->decodeText(body);
    if (request->isDecoded != ok) __builtin_trap();
}

}  // namespace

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
    MatchAPI* boards[] = {MatchAPI::createCurrentGlobal(nullptr, 7), MatchAPI::createLastGlobal(nullptr, 7),
                          MatchAPI::createCurrentSatellite(nullptr, 7, "42"),
                          MatchAPI::createLastSatellite(nullptr, 7, "42")};
    for (MatchAPI* board : boards) {
        decodeWith(board, body, ok);
        if (!board) continue;
        const MatchInfo info = board->getMatchInfo();
        int last = 0;
        for (const MatchPlayerInfo& row : info.ranking) {
            if (row.rank <= last || row.mod != board->getMod()) __builtin_trap();
            last = row.rank;
        }
        if (info.ended && (info.startTime != 0 || info.endTime != 0)) __builtin_trap();
    }
    decodeWith(GetRankAPI::create(nullptr, 7, "42"), body, ok);
    GetTourByIDApi* byId = GetTourByIDApi::create(nullptr, 7, 12, "42");
    decodeWith(byId, body, ok);
    if (byId && byId->isTouring() && ok) __builtin_trap();
    if (byId && ok && byId->getLastRank().gameId != 7) __builtin_trap();
    GetNotificationAPI* notice = GetNotificationAPI::create(nullptr, 7, 0);
    decodeWith(notice, body, ok);
    if (notice && notice->getNextTime() < 1) __builtin_trap();
    if (dc->getCoin() != 1000) __builtin_trap();
    eng::ReleasePool::current().drain();
    return 0;
}
