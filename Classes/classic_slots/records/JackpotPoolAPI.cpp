/*
 * Fetches a machine's pool values and keeps them in the order of its theme's signs. create ties
 * the request to a theme and a bet, decode uses that theme's keys to refill m_pools, and
 * requestFinished decodes before choosing which delegate call the caller gets.
 */
#include "classic_slots/records/JackpotPoolAPI.h"

#include <json/json.h>

#include "base/Log.h"
#include "network/LogRedaction.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

std::string JackpotPoolAPI::createPoolUrl(const GameInfo& info, const std::string& word, int bet) {
    const DataCenter* d = Singleton<DataCenter>::getInstance();
    return ServerAddress(info.gameUrl + "/app/" + word + ".getjackpot")
        .field("uid", d->playerId)
        .field("token", d->token)
        .field("bet", std::to_string(bet))
        .str();
}

JackpotPoolAPI* JackpotPoolAPI::create(ZQHTTPRequestDelegate* delegate, const GameInfo& info,
                                       const SlotsTheme& theme, int bet) {
    const std::string url = createPoolUrl(info, theme.requestWord, bet);
    eng::log("%s api -> %s", theme.pools.requestName.c_str(), LogRedaction::url(url).c_str());
    auto* request = new JackpotPoolAPI();
    // Autoreleased before init, so the null return on failure needs no delete.
    request->autorelease();
    // Only the address is kept, so the theme must outlive the request.
    request->m_theme = &theme;
    request->m_bet = bet;
    if (!request->init(delegate, url.c_str(), info, kMethodGet, kTimeoutSeconds)) return nullptr;
    return request;
}

std::vector<double> JackpotPoolAPI::readPools(const Json::Value& jackpot, const SlotsTheme& theme) {
    std::vector<double> pools;
    // One entry is pushed for each sign, present or not, so index i belongs to signs[i]: signs "a"
    // and "b" with {"b": 500} give 0, 500.
    for (const SlotsTheme::JackpotPools::Sign& sign : theme.pools.signs)
        pools.push_back(jackpot.isObject() ? ServerJson::getDouble(jackpot, sign.key.c_str()) : 0.0);
    return pools;
}

void JackpotPoolAPI::decode(const Json::Value& answer) {
    m_pools.clear();
    if (!answer.isObject()) {
        isDecoded = false;
        return;
    }
    if (ServerJson::getString(answer, "status") != "ok" || !m_theme) return;
    m_pools = readPools(ServerJson::member(answer, "jackpot"), *m_theme);
}

void JackpotPoolAPI::requestFinished(ZQHTTPRequest* request) {
    decode();
    ZQHTTPRequestDelegate* caller = getCallerDelegate();
    // With no caller the answer has still been decoded, but nobody is told.
    if (!caller) return;
    if (!isDecoded) {
        eng::log("%s: the pool answer is not JSON", m_theme ? m_theme->requestWord.c_str() : "");
        caller->requestFailed(request);
        return;
    }
    caller->requestFinished(request);
}
