/*
 * Polls the tournament server for the win notice that follows a given one. The caller passes the
 * id of the last notice, which becomes part of the address, and after decoding reads both the
 * notice and the number of seconds to wait.
 */
#include "match/GetNotificationAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

GetNotificationAPI* GetNotificationAPI::create(ZQHTTPRequestDelegate* delegate, int gameId, int lastId) {
    const std::string url = ServerAddress(Singleton<DataCenter>::getInstance()->api_tour +
                                          "/notification/latest/game/" + std::to_string(gameId) + "/last/")
                                .segment(std::to_string(lastId))
                                .str();
    return make<GetNotificationAPI>(delegate, url, kMethodGet, 10, "");
}

void GetNotificationAPI::decode(std::string body) {
    eng::log("%s", body.c_str());
    const Json::Value* ok = okAnswer();
    if (!ok) {
        isDecoded = false;
        return;
    }
    const Json::Value& n = ServerJson::member(*ok, "notification");
    // Filled as a local record and stored whole, so no field of an earlier notice survives. A
    // field the server leaves out takes its fallback, such as "unknown" for the player's name.
    WinInfoNotification info;
    info.avatarId = ServerJson::getString(n, "avatarId");
    info.playerName = ServerJson::getString(n, "playerName", "unknown");
    info.winning = ServerJson::getInt64(n, "winning");
    info.notificationId = ServerJson::getInt(n, "notificationId");
    info.gameId = ServerJson::getInt(n, "gameId");
    info.userId = LobbyApiUtil::readId(n, "userId", "000000");
    m_info = info;
    // Below a second (or not a number) the strip would poll every frame.
    const int next = ServerJson::getInt(*ok, "next", kDefaultNext);
    // An answer of 30 is kept, while 0 or -5 becomes 60.
    m_next = next >= 1 ? next : kDefaultNext;
}
