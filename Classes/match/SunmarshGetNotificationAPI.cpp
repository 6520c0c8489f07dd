/*
 * Asks for the latest win with a GET request and turns the answer into one NotificationInfo plus a
 * polling interval, which the delegate reads once the request has finished.
 */
#include "match/SunmarshGetNotificationAPI.h"

#include "lobby_api/LobbyApiUtil.h"
#include "util/DataCenter.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

SunmarshGetNotificationAPI* SunmarshGetNotificationAPI::createTBX(ZQHTTPRequestDelegate* delegate) {
    const std::string url = Singleton<DataCenter>::getInstance()->classic_slots_api + "/app/fastLastWin.getLastWin";
    return make<SunmarshGetNotificationAPI>(delegate, url, kMethodGet, 10, "");
}

void SunmarshGetNotificationAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) {
        // The stored record and interval are left untouched here, so callers must check isDecoded
        // before reading them.
        isDecoded = false;
        return;
    }
    NotificationInfo info;
    info.playerInfo = ParticipantInfo::fromJson(ServerJson::member(*ok, "player_info"), "credit");
    const Json::Value& win = ServerJson::member(*ok, "last_win");
    // Without a win object lastWin keeps its defaults, yet the id and the interval are still read.
    if (win.isObject()) {
        info.lastWin.isExist = true;
        info.lastWin.win = ServerJson::getInt64(win, "win");
        info.lastWin.uid = LobbyApiUtil::readId(win, "uid");
        info.lastWin.bet = ServerJson::getInt(win, "bet");
    }
    info.lastWinId = ServerJson::getInt(*ok, "last_win_id");
    info.isExist = true;
    // The record is filled locally and stored as a whole.
    m_info = info;
    m_cdTime = ServerJson::getInt(*ok, "cd_time", -1);
}
