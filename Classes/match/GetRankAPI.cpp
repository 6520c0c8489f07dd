/*
 * Fetches the player's global and satellite places for one machine in a single request. An ok
 * answer carries them as two objects, "rank" and "satelliteRank"; the fields they share go through
 * one helper, and the satellite's own period, active flag and game id are read afterwards.
 */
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

namespace {

// What both places carry.
template <class Rank>
void readPlace(const Json::Value& place, Rank& out) {
    // A template, because the two places are separate types that share these member names; a field
    // added here must exist in both.
    out.playerId = LobbyApiUtil::readId(place, "playerId");
    out.playerName = ServerJson::getString(place, "playerName");
    out.avatarId = ServerJson::getString(place, "avatarId");
    out.tournamentId = ServerJson::getInt(place, "tournamentId");
    out.totalWinnings = ServerJson::getInt64(place, "totalWinnings");
    out.rank = ServerJson::getInt(place, "rank");
    out.prize = ServerJson::getInt64(place, "prize");
}

}  // namespace

void GetRankAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) {
        // Both places keep their earlier values after a refusal.
        isDecoded = false;
        return;
    }
    GlobalRank global;
    readPlace(ServerJson::member(*ok, "rank"), global);
    const Json::Value& s = ServerJson::member(*ok, "satelliteRank");
    SatelliteRank satellite;
    readPlace(s, satellite);
    satellite.startTime = ServerJson::getInt64(s, "startTime");
    satellite.endTime = ServerJson::getInt64(s, "endTime");
    satellite.active = LobbyApiUtil::readFlag(s, "active");
    satellite.gameId = ServerJson::getInt(s, "gameId");
    // The two are stored together once everything is read, so the getters hand out places from the
    // same answer.
    m_globalRank = global;
    m_satelliteRank = satellite;
}
