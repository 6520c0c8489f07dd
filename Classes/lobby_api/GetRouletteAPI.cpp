/*
 * Loads the prize wheel's settings from the game server into DataCenter. decode() takes everything
 * from the answer's "result" member, replaces the stored wheels rather than adding to them, and
 * marks the request as accepted. When okAnswer() gives null it returns before any of this, so
 * isAccepted() stays false and the earlier wheels remain.
 */
#include "lobby_api/GetRouletteAPI.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

namespace {

// A wheel's values keep their positions: the stop index of a spin points into them, so a value of
// the wrong type reads as 0 rather than being left out.
std::vector<std::int64_t> readValues(const Json::Value& list) {
    std::vector<std::int64_t> values;
    values.reserve(ServerJson::size(list));
    for (Json::ArrayIndex i = 0; i < ServerJson::size(list); ++i) {
        values.push_back(ServerJson::asInt64(ServerJson::element(list, i)));
    }
    return values;
}

}  // namespace

GetRouletteAPI* GetRouletteAPI::create(ZQHTTPRequestDelegate* delegate) {
    return make<GetRouletteAPI>(delegate, LobbyApiUtil::gameAddress("/app/roullete.getRoullete").str(),
                                kMethodGet, 10, "url = ");
}

void GetRouletteAPI::decode(std::string) {
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    m_accepted = true;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const Json::Value& result = ServerJson::member(answer, "result");

    const Json::Value& values = ServerJson::member(result, "roullete");
    if (values.isArray()) {
        dc->rouletteValues = readValues(values);
    } else {
        // Without a list the free wheel gets kDefaultSlots stand-by values, 100, 200 and so on up
        // to 1600. An empty list still counts as a list and leaves the wheel empty.
        dc->rouletteValues.clear();
        for (int i = 1; i <= kDefaultSlots; ++i) dc->rouletteValues.push_back(100 * i);
    }

    std::vector<std::vector<std::int64_t>> paid;
    const Json::Value& wheels = ServerJson::member(result, "dollar_roulletes");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(wheels); ++i) {
        paid.push_back(readValues(ServerJson::element(wheels, i)));
    }
    // The wheels are gathered aside and moved in whole, so a second answer does not append to the
    // first one's.
    dc->dollarRoulettes = std::move(paid);

    dc->isFreeRoulette = LobbyApiUtil::readFlag(result, "free_roulette");
    dc->nextFreeTime = ServerJson::getInt64(result, "nextFreeTime");
    dc->rouletteCurrentTime = ServerJson::getInt64(result, "currentTime");
}
