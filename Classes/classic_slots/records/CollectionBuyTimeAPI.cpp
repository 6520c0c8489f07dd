/*
 * Asks the machine's server for more event time for the current player and reads the reply. An
 * accepted answer puts the new event state on this request, where the caller picks it up, while
 * the gem balance goes straight to the shared DataCenter.
 */
#include "classic_slots/records/CollectionBuyTimeAPI.h"

#include "base/Log.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

CollectionBuyTimeAPI* CollectionBuyTimeAPI::create(ZQHTTPRequestDelegate* delegate, const GameInfo& info) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url = ServerAddress(info.gameUrl + "/app/buyTime")
                                .field("uid", dc->playerId)
                                .field("token", dc->token)
                                .field("gameid", std::to_string(info.gameId))
                                .str();
    return make<CollectionBuyTimeAPI>(delegate, url, kMethodGet, 20, "CollectionBuyTime API -> ");
}

void CollectionBuyTimeAPI::decode(std::string) {
    using R = SpinRecordReader;
    const Json::Value* answer = okAnswer();
    // A refused answer leaves both m_collectionInfo and the shared gem balance as they were.
    if (!answer) {
        isDecoded = false;
        return;
    }
    const Json::Value& c = ServerJson::member(ServerJson::member(*answer, "result"), "collection");
    m_collectionInfo = R::readCollectionState(c);
    // Without a usable balance in the answer the gems stay unchanged rather than dropping to 0.
    if (const auto gems = ServerJson::balance(*answer, "current_gems"))
        Singleton<DataCenter>::getInstance()->setGem(*gems);
}
