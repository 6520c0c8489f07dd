/*
 * Sends the spin request with the build's identification and splits an "ok" answer between this
 * object and DataCenter. When okAnswer() gives null, the stop index and reward keep their zeros
 * and DataCenter is unchanged.
 */
#include "lobby_api/DailyRouletteAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

DailyRouletteAPI* DailyRouletteAPI::create(ZQHTTPRequestDelegate* delegate) {
    const std::string url = LobbyApiUtil::gameAddress("/app/roullete.spin")
                                .field("appId", build::kAppId)
                                .field("device", std::to_string(build::kDeviceCode))
                                .field("appVer", std::to_string(build::kAppVersion))
                                .str();
    return make<DailyRouletteAPI>(delegate, url, kMethodGet, 10, "url = ");
}

void DailyRouletteAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    // Follows the status alone: it is set before "result" is looked at.
    m_accepted = true;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // The stop and the reward lie one level deeper, in "roulleteResult", while the balance and the
    // wheel's times are members of "result" itself.
    const Json::Value& result = ServerJson::member(answer, "result");
    const Json::Value& spin = ServerJson::member(result, "roulleteResult");
    m_stopIndex = ServerJson::getInt(spin, "stopIndex");
    m_reward = ServerJson::getInt64(spin, "reward");
    if (const auto credits = ServerJson::balance(result, "newCredits")) dc->setCoin(*credits);
    dc->rouletteCurrentTime = ServerJson::getInt64(result, "currentTime");
    dc->nextFreeTime = ServerJson::getInt64(result, "nextTime");
}
