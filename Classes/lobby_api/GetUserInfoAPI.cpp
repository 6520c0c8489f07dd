#include "lobby_api/GetUserInfoAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

GetUserInfoAPI* GetUserInfoAPI::create(ZQHTTPRequestDelegate* delegate) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // The values are path segments here: percent-encoded, so a "/" cannot move the path.
    const std::string url = ServerAddress::lobby("user/getUserInfo/playerId/")
                                .segment(dc->playerId)
                                .text("/token/")
                                .segment(dc->token)
                                .str();
    return make<GetUserInfoAPI>(delegate, url, kMethodGet, 10, nullptr);
}

void GetUserInfoAPI::decode() {
    m_parsed = false;
    BaseNetworkRequest::decode();
    if (!m_parsed) eng::log("GetUserInfoAPI decode failed");
}

void GetUserInfoAPI::decode(std::string) {
    m_parsed = true;
    const Json::Value& answer = this->answer();
    if (!answer.isObject() || ServerJson::getString(answer, "status", "failed") != "ok") {
        isDecoded = false;
        return;
    }
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    if (const auto credits = ServerJson::balance(answer, "credits")) dc->setCoin(*credits);
    const std::string playerId = LobbyApiUtil::readId(answer, "playerId");
    if (!playerId.empty()) dc->playerId = playerId;
    // The name is the answer's, empty when it carries none: the dialog shows what the server knows.
    dc->name = ServerJson::getString(answer, "name");
}
