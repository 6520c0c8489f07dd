#include "lobby_api/CollectMysteryGiftAPI.h"

#include "base/Log.h"
#include "lobby_api/GetMysteryGiftAPI.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

CollectMysteryGiftAPI* CollectMysteryGiftAPI::create(ZQHTTPRequestDelegate* delegate) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url =
        ServerAddress(dc->classic_slots_api + "/app/mysteryGift.collectGift").field("token", dc->token).str();
    auto* request = new CollectMysteryGiftAPI();
    request->autorelease();
    if (!request->init(delegate, url.c_str(), kMethodGet, 10)) return nullptr;
    eng::log("url = %s", LogRedaction::url(url).c_str());
    return request;
}

void CollectMysteryGiftAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->mysteryGifts = GetMysteryGiftAPI::readGifts(answer);
    if (LobbyApiUtil::hasInt64(answer, "credits")) dc->setCoin(ServerJson::getInt64(answer, "credits"));
}
