/*
 * Asks the game server whether a tournament is running or a champion is to be shown, and keeps the
 * result in the request itself rather than in DataCenter. decode() stores the status number first,
 * and that number picks the one record to fill. The getters hand out copies, and getCode() tells
 * which of them has meaning.
 */
#include "lobby_api/GetTournamentInfoAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

GetTournamentInfoAPI* GetTournamentInfoAPI::create(ZQHTTPRequestDelegate* delegate) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // Both the address and the token come from the login answer, so the login has to be decoded
    // before this is called.
    const std::string url = ServerAddress(dc->classic_slots_api + "/app/lobby.getTournamentInfo")
                                .field("token", dc->token)
                                .field("version", std::to_string(build::kAppVersion))
                                .field("device", std::to_string(build::kDeviceCode))
                                .str();
    return make<GetTournamentInfoAPI>(delegate, url, kMethodGet, 10, "GetTournamentInfoAPI -> ");
}

void GetTournamentInfoAPI::decode(std::string) {
    const Json::Value& answer = this->answer();
    if (!answer.isObject() || ServerJson::getString(answer, "status") != "ok") {
        // Clearing the flag marks the answer as not decoded; the code and both records keep the
        // values they had.
        isDecoded = false;
        return;
    }
    m_code = ServerJson::getInt(answer, "tournamentStatus");
    if (m_code == kInProgress) {
        eng::log("progress");
        const Json::Value& t =
            ServerJson::member(ServerJson::member(answer, "inProgressFeature"), "tournament");
        // The code is already set at this point, so kInProgress with a default record is possible
        // when the answer lacks the tournament object.
        if (t.isObject()) {
            m_tournament.gameId = ServerJson::getInt(t, "gameId");
            m_tournament.tournamentId = ServerJson::getInt(t, "tournamentId");
            m_tournament.jackPot = ServerJson::getInt64(t, "jackpot");
            m_tournament.rewarded = LobbyApiUtil::readFlag(t, "rewarded");
            m_tournament.endTime = ServerJson::getInt64(t, "endTime");
            m_tournament.ended = LobbyApiUtil::readFlag(t, "ended");
            m_tournament.startTime = ServerJson::getInt64(t, "startTime");
            m_tournament.tourServerTime = ServerJson::getInt64(t, "serverTime");
            // The device's own clock at the moment of decoding, kept beside the server's time from
            // the same answer.
            m_tournament.decodedAt = Util::getCurrentTime();
        }
    } else if (m_code == kChampion) {
        const Json::Value& c = ServerJson::member(ServerJson::member(answer, "championFeature"), "champion");
        if (c.isObject()) {
            // Ids are kept as text whichever way they are sent: 42 and "42" both become "42".
            m_champion.playerId = LobbyApiUtil::readId(c, "playerId");
            m_champion.gameId = ServerJson::getInt(c, "gameId");
            m_champion.tournamentId = ServerJson::getInt(c, "tournamentId");
            m_champion.avatarId = LobbyApiUtil::readId(c, "avatarId");
            m_champion.playerName = ServerJson::getString(c, "playerName");
        }
    } else if (m_code == kNoTournament) {
        eng::log("no match");
    }
}
