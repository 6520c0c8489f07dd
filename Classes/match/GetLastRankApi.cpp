#include "match/GetLastRankApi.h"

#include <algorithm>
#include <cstdint>

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

GetLastRankApi* GetLastRankApi::create(ZQHTTPRequestDelegate* delegate, int gameId,
                                       const std::string& playerId) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url =
        ServerAddress(dc->api_tour + "/leaderboards/lastrank/game/" + std::to_string(gameId) + "/player/")
            .segment(playerId)
            .str();
    GetLastRankApi* request = make<GetLastRankApi>(delegate, url, kMethodGet, 10, "");
    if (request) request->m_gameId = gameId;
    return request;
}

void GetLastRankApi::decode(std::string body) {
    eng::log("%s", body.c_str());
    const Json::Value* ok = okAnswer();
    if (!ok) {
        isDecoded = false;
        return;
    }
    const Json::Value& rank = ServerJson::member(*ok, "rank");
    LastRank result;
    result.tournamentId = ServerJson::getInt(rank, "tournamentId");
    result.rank = ServerJson::getInt(rank, "rank");
    result.prize = ServerJson::getInt64(rank, "prize");
    result.totalWinnings = ServerJson::getInt64(rank, "totalWinnings");
    result.playerId = LobbyApiUtil::readId(rank, "playerId");
    result.playerName = ServerJson::getString(rank, "playerName");
    result.avatarId = Util::http2https(ServerJson::getString(rank, "avatarId"));
    result.startTime = LobbyApiUtil::readId(rank, "startTime");
    result.endTime = LobbyApiUtil::readId(rank, "endTime");
    result.gameId = m_gameId;
    m_lastRank = result;

    DataCenter* dc = Singleton<DataCenter>::getInstance();
    if (!result.playerId.empty() && result.playerId == dc->playerId) {
        // The prize comes from outside: a negative one takes nothing, and the balance stops at
        // its largest value rather than wrapping.
        std::int64_t balance = 0;
        const std::int64_t prize = std::max<std::int64_t>(result.prize, 0);
        if (__builtin_add_overflow(dc->getCoin(), prize, &balance)) balance = INT64_MAX;
        dc->setCoin(balance);
        eng::Notifier::getInstance()->postNotification("PAYMENT");
    }
}
