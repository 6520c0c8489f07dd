/*
 * Builds the signed GET for the timed bonus and, on an "ok" answer, moves the outcome into
 * DataCenter. When okAnswer() gives null, DataCenter is left alone and collected stays false.
 */
#include "lobby_api/CollectBonusAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace RLM_API {

CollectBonusAPI* CollectBonusAPI::create(ZQHTTPRequestDelegate* delegate) {
    return make<CollectBonusAPI>(delegate, LobbyApiUtil::signedPlayerAddress("player/collectbonus"),
                                 kMethodGet, 10, "");
}

void CollectBonusAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    collected = true;
    const Json::Value& answer = *ok;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // Counted on the device clock, so the server's clock does not matter.
    const long long due = Util::getCurrentTime() / 1000 + ServerJson::getInt(answer, "secondsLeft");
    // An absolute moment in seconds, not a duration: at device second 1,000,000 with secondsLeft
    // 3600 it holds 1,003,600.
    dc->bonuse_timeout = static_cast<int>(due);
    dc->credits_to_award = ServerJson::getInt(answer, "credits_to_award");
    dc->tickets_to_award = ServerJson::getInt(answer, "tickets_to_award");
    // A balance that cannot be read leaves the stored one as it is instead of zeroing it.
    if (const auto credits = ServerJson::balance(answer, "newCredits")) dc->setCoin(*credits);
    if (const auto tickets = ServerJson::balance(answer, "newTickets")) dc->tickets = *tickets;
}

}  // namespace RLM_API
