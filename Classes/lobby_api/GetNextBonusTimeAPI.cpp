/*
 * Asks the lobby server for the time left until the next bonus, and keeps it both in the request
 * and, as a clock time, in DataCenter. Without an accepted answer neither changes.
 */
#include "lobby_api/GetNextBonusTimeAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace RLM_API {

GetNextBonusTimeAPI* GetNextBonusTimeAPI::create(ZQHTTPRequestDelegate* delegate) {
    return make<GetNextBonusTimeAPI>(delegate, LobbyApiUtil::signedPlayerAddress("player/gettimeuntilbonus"),
                                     kMethodGet, 10, "");
}

void GetNextBonusTimeAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    seconds = ServerJson::getInt(answer, "seconds");
    // The clock is in milliseconds and the wait in seconds: at 1700000000500 with 90 seconds left
    // this stores 1700000090.
    dc->bonuse_timeout = static_cast<int>(Util::getCurrentTime() / 1000 + seconds);
    dc->credits_to_award = ServerJson::getInt(answer, "credits_to_award");
    dc->bonus_level = ServerJson::getInt(answer, "bonus_level");
    dc->msg_count = ServerJson::getInt(answer, "msg_count");
}

}  // namespace RLM_API
