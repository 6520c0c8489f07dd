/*
 * Turns the "rank" object of a tournament answer into a LastRank.
 */
#include "match/LastRank.h"

#include "lobby_api/LobbyApiUtil.h"
#include "util/ServerJson.h"
#include "util/Util.h"

LastRank LastRank::read(const Json::Value& answer, int gameId) {
    const Json::Value& rank = ServerJson::member(answer, "rank");
    LastRank result;
    // Every member is assigned below, so none of the sample values of a new record can pass for a
    // real result. A member added to the class needs its own line here.
    result.tournamentId = ServerJson::getInt(rank, "tournamentId");
    result.rank = ServerJson::getInt(rank, "rank");
    result.prize = ServerJson::getInt64(rank, "prize");
    result.totalWinnings = ServerJson::getInt64(rank, "totalWinnings");
    result.playerId = LobbyApiUtil::readId(rank, "playerId");
    result.playerName = ServerJson::getString(rank, "playerName");
    result.avatarId = Util::http2https(ServerJson::getString(rank, "avatarId"));
    result.startTime = LobbyApiUtil::readId(rank, "startTime");
    result.endTime = LobbyApiUtil::readId(rank, "endTime");
    // The machine comes from the caller; the answer is not consulted for it.
    result.gameId = gameId;
    return result;
}
