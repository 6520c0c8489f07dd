#include "match/GetRankAPI.h"

#include "lobby_api/LobbyApiUtil.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

GetRankAPI* GetRankAPI::create(ZQHTTPRequestDelegate* delegate, int gameId, const std::string& playerId) {
    const std::string url = ServerAddress(Singleton<DataCenter>::getInstance()->api_tour +
                                          "/leaderboards/ranks/game/" + std::to_string(gameId) + "/player/")
                                .segment(playerId)
                                .str();
    return make<GetRankAPI>(delegate, url, kMethodGet, 10, "URL->");
}

void GetRankAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) {
        isDecoded = false;
        return;
    }
    const Json::Value& g = ServerJson::member(*ok, "rank");
    GlobalRank global;
    global.playerId = LobbyApiUtil::readId(g, "playerId");
    global.playerName = ServerJson::getString(g, "playerName");
    global.avatarId = ServerJson::getString(g, "avatarId");
    global.tournamentId = ServerJson::getInt(g, "tournamentId");
    global.totalWinnings = ServerJson::getInt64(g, "totalWinnings");
    global.rank = ServerJson::getInt(g, "rank");
    global.prize = ServerJson::getInt64(g, "prize");

    const Json::Value& s = ServerJson::member(*ok, "satelliteRank");
    SatelliteRank satellite;
    satellite.playerId = LobbyApiUtil::readId(s, "playerId");
    satellite.playerName = ServerJson::getString(s, "playerName");
    satellite.avatarId = ServerJson::getString(s, "avatarId");
    satellite.tournamentId = ServerJson::getInt(s, "tournamentId");
    satellite.totalWinnings = ServerJson::getInt64(s, "totalWinnings");
    satellite.rank = ServerJson::getInt(s, "rank");
    satellite.prize = ServerJson::getInt64(s, "prize");
    satellite.startTime = ServerJson::getInt64(s, "startTime");
    satellite.endTime = ServerJson::getInt64(s, "endTime");
    satellite.active = LobbyApiUtil::readFlag(s, "active");
    satellite.gameId = ServerJson::getInt(s, "gameId");
    m_globalRank = global;
    m_satelliteRank = satellite;
}
