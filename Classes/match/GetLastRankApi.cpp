/*
 * Asks the tournament server for a player's last result on one machine and turns an ok answer into
 * a LastRank.
 */
#include "match/GetLastRankApi.h"

#include "base/Log.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/Singleton.h"

GetLastRankApi* GetLastRankApi::create(ZQHTTPRequestDelegate* delegate, int gameId,
                                       const std::string& playerId) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url =
        ServerAddress(dc->api_tour + "/leaderboards/lastrank/game/" + std::to_string(gameId) + "/player/")
            .segment(playerId)
            .str();
    GetLastRankApi* request = make<GetLastRankApi>(delegate, url, kMethodGet, 10, "");
    // The game id is kept on the request because LastRank::read takes it from the caller, not from
    // the answer.
    if (request) request->m_gameId = gameId;
    return request;
}

void GetLastRankApi::decode(std::string body) {
    eng::log("%s", body.c_str());
    const Json::Value* ok = okAnswer();
    if (!ok) {
        // A refusal leaves m_lastRank untouched, so on a new request it still holds the sample
        // record; check isDecoded first.
        isDecoded = false;
        return;
    }
    m_lastRank = LastRank::read(*ok, m_gameId);
}
