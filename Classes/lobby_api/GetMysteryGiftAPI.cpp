/*
 * Fetches the player's mystery gifts from the game server and stores them in DataCenter. create()
 * builds a GET address that carries the login token, so a login must have filled DataCenter first.
 * When the answer comes, decode() has readGifts() turn it into records; if okAnswer() gives null,
 * DataCenter keeps its earlier gifts and aim level.
 */
#include "lobby_api/GetMysteryGiftAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

GetMysteryGiftAPI* GetMysteryGiftAPI::create(ZQHTTPRequestDelegate* delegate) {
    return make<GetMysteryGiftAPI>(delegate,
                                   LobbyApiUtil::gameAddress("/app/mysteryGift.getMysteryGift").str(),
                                   kMethodGet, 10, "url = ");
}

std::vector<MysteryGift> GetMysteryGiftAPI::readGifts(const Json::Value& answer) {
    std::vector<MysteryGift> gifts;
    const Json::Value& list = ServerJson::member(answer, "gifts");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(list); ++i) {
        const Json::Value& entry = ServerJson::element(list, i);
        // Skipping an entry moves the later ones up, so a position in the result need not match
        // the position in the answer.
        if (!entry.isObject()) continue;
        MysteryGift gift;
        gift.level = ServerJson::getInt(entry, "level");
        gift.isCollected = LobbyApiUtil::readFlag(entry, "is_collected");
        gift.giftId = ServerJson::getInt(entry, "gift_id");
        gift.bonus = ServerJson::getInt(entry, "bonus");
        gifts.push_back(gift);
    }
    return gifts;
}

void GetMysteryGiftAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->mysteryGifts = readGifts(answer);
    dc->mysteryGiftAimLevel = ServerJson::getInt(answer, "aim_level");
}
