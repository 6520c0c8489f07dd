/*
 * Asks for a player's result in one named tournament and sorts the answer into a result, a "not
 * ready yet" refusal or another refusal.
 */
#include "match/GetTourByIDApi.h"

#include "base/Log.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

GetTourByIDApi* GetTourByIDApi::create(ZQHTTPRequestDelegate* delegate, int gameId, int tournamentId,
                                       const std::string& playerId) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url =
        ServerAddress(dc->api_tour + "/leaderboards/getRank/game/" + std::to_string(gameId) + "/player/")
            .segment(playerId)
            .text("/tournamentId/")
            .segment(std::to_string(tournamentId))
            .str();
    GetTourByIDApi* request = make<GetTourByIDApi>(delegate, url, kMethodGet, 10, "");
    if (request) request->m_gameId = gameId;
    return request;
}

void GetTourByIDApi::decode(std::string body) {
    eng::log("%s", body.c_str());
    // Cleared first, so a flag from an earlier answer cannot outlast this one.
    m_touring = false;
    const Json::Value* object = objectAnswer();
    if (!object) return;
    if (ServerJson::getString(*object, "status") != "ok") {
        const Json::Value& code = ServerJson::member(*object, "code");
        // The type is tested before asInt, which fails on values it cannot convert. A code sent as
        // the text "1005" does not count as touring.
        m_touring = code.isInt() && code.asInt() == kTouring;
        isDecoded = false;
        return;
    }
    m_lastRank = LastRank::read(*object, m_gameId);
}
