/*
 * Asks the server to open a gift and, on an "ok" answer, replaces the whole gift list in
 * DataCenter, using the same reader as GetMysteryGiftAPI. When okAnswer() gives null, the list and
 * the coins stay as they were.
 */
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
    return make<CollectMysteryGiftAPI>(
        delegate, LobbyApiUtil::gameAddress("/app/mysteryGift.collectGift").str(), kMethodGet, 10, "url = ");
}

void CollectMysteryGiftAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    m_accepted = true;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->mysteryGifts = GetMysteryGiftAPI::readGifts(answer);
    // Without a readable balance the coins keep their value.
    if (const auto credits = ServerJson::balance(answer, "credits")) dc->setCoin(*credits);
}
