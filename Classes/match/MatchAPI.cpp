/*
 * Fetches one of four tournament leaderboards through a single builder. The public factories
 * differ only in the board's name in the address, the mode stored on the request and whether a
 * player is named. decode uses that mode to interpret each row's prize, then keeps either the
 * board or the server's refusal. getMatchInfo hands out a copy of the stored board.
 */
#include "match/MatchAPI.h"

#include <algorithm>

#include "lobby_api/LobbyApiUtil.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

MatchAPI* MatchAPI::build(ZQHTTPRequestDelegate* delegate, MatchInfoMod mod, const char* board, int gameId,
                          const std::string* playerId) {
    ServerAddress url(Singleton<DataCenter>::getInstance()->api_tour + "/leaderboards/" + board + "/game/" +
                      std::to_string(gameId));
    // A null player marks a global board. For game 3 the path ends in "/tournament/game/3", while
    // the satellite board of player 42 ends in "/satelliteTournament/game/3/player/42".
    if (playerId) url.text("/player/").segment(*playerId);
    MatchAPI* request = make<MatchAPI>(delegate, url.str(), kMethodGet, 10, "URL->");
    // Must be in place before decoding, which reads it for every row.
    if (request) request->m_mod = mod;
    return request;
}

MatchAPI* MatchAPI::createCurrentGlobal(ZQHTTPRequestDelegate* delegate, int gameId) {
    return build(delegate, CurrentGlobal, "tournament", gameId, nullptr);
}

MatchAPI* MatchAPI::createLastGlobal(ZQHTTPRequestDelegate* delegate, int gameId) {
    return build(delegate, LastGlobal, "lastTournament", gameId, nullptr);
}

MatchAPI* MatchAPI::createCurrentSatellite(ZQHTTPRequestDelegate* delegate, int gameId,
                                           const std::string& playerId) {
    // The pointer is used only while build runs, so the caller's string need not outlive this
    // call.
    return build(delegate, CurrentSatellite, "satelliteTournament", gameId, &playerId);
}

MatchAPI* MatchAPI::createLastSatellite(ZQHTTPRequestDelegate* delegate, int gameId,
                                        const std::string& playerId) {
    return build(delegate, LastSatellite, "lastSatelliteTournament", gameId, &playerId);
}

void MatchAPI::decode(std::string) {
    const Json::Value* object = objectAnswer();
    if (!object) return;
    if (ServerJson::getString(*object, "status") != "ok") {
        // The refusal is kept beside the board, which stays as it was.
        m_failInfo.code = ServerJson::getInt(*object, "code");
        m_failInfo.msg = ServerJson::getString(*object, "msg");
        isDecoded = false;
        return;
    }
    const Json::Value& t = ServerJson::member(*object, "tournament");
    MatchInfo info;
    const Json::Value& ranking = ServerJson::member(t, "ranking");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(ranking); ++i) {
        const Json::Value& r = ServerJson::element(ranking, i);
        // A skipped element still uses up its place: if the second of three is no object, the two
        // rows that remain get ranks 1 and 3.
        if (!r.isObject()) continue;
        MatchPlayerInfo row;
        row.mod = m_mod;
        row.playerId = LobbyApiUtil::readId(r, "playerId");
        row.avatarId = Util::http2https(ServerJson::getString(r, "avatarId"));
        row.playerName = ServerJson::getString(r, "playerName");
        row.totalWinnings = ServerJson::getInt64(r, "totalWinnings");
        // The running global board gives each row its share of the jackpot, the others coins.
        if (m_mod == CurrentGlobal) {
            // Only one of prizeRate and prize is filled for a row, so a reader has to look at the
            // row's mod before using either.
            row.prizeRate = static_cast<float>(ServerJson::getDouble(r, "prize"));
        } else {
            row.prize = ServerJson::getInt64(r, "prize");
        }
        // The place in the server's list, whatever the row's own "rank" says.
        row.rank = static_cast<int>(i) + 1;
        info.ranking.push_back(row);
    }
    info.gameId = ServerJson::getInt(t, "gameId");
    info.tournamentId = ServerJson::getInt(t, "tournamentId");
    info.jackpot = ServerJson::getInt64(t, "jackpot");
    info.rewarded = LobbyApiUtil::readFlag(t, "rewarded");
    info.ended = LobbyApiUtil::readFlag(t, "ended");
    // The flag decides the form of the period: an ended tournament fills the two text members, a
    // running one the two numeric members. The other pair keeps its initial values, so check ended
    // before reading them.
    if (info.ended) {
        info.startTimeText = LobbyApiUtil::readId(t, "startTime");
        info.endTimeText = LobbyApiUtil::readId(t, "endTime");
    } else {
        info.startTime = ServerJson::getInt64(t, "startTime");
        info.endTime = ServerJson::getInt64(t, "endTime");
    }
    info.serverTime = ServerJson::getInt64(t, "serverTime");
    // The whole board is replaced at once, so rows of an earlier answer do not mix with the new
    // ones.
    m_matchInfo = info;
}

MatchInfo MatchAPI::getMatchInfo() {
    // Sorts the stored ranking itself, which is why this getter is not const; rows of equal rank
    // would keep their order.
    std::stable_sort(m_matchInfo.ranking.begin(), m_matchInfo.ranking.end(),
                     [](const MatchPlayerInfo& a, const MatchPlayerInfo& b) { return a.rank < b.rank; });
    return m_matchInfo;
}
