/*
 * Turns a spin or history answer into the points jackpot record. The template's decoding runs
 * first, and the jackpot part is read after it when the answer is ok and carries one. The bet map
 * is keyed by number, so betOf turns each member name into an int.
 */
#include "classic_slots/broadway/BroadwayAPI.h"

#include <cctype>
#include <string>

#include "classic_slots/records/SpinRecordReader.h"
#include "util/ServerJson.h"

namespace {

// A bet's name by its leading digits: "25" is 25, "25x" 25, "abc" 0.
int betOf(const std::string& name) {
    int bet = 0;
    for (const char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Past nine digits no bet is meant; the name stays at what it read.
        if (bet > 99999999) break;
        // The length check comes before this step, so the largest result is 999999999, which fits
        // a 32-bit int.
        bet = bet * 10 + (c - '0');
    }
    return bet;
}

}  // namespace

BroadwayAPI::~BroadwayAPI() = default;

void BroadwayAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<BroadwayTheme, BroadwayAPI>::decode(answer);
    if (!answeredOk()) return;
    const Json::Value& result = ServerJson::member(answer, "result");
    if (!result.isObject() || !result.isMember("jackpot")) return;
    const Json::Value& jackpot = ServerJson::member(result, "jackpot");
    m_isWinJackpot = SpinRecordReader::readFlag(ServerJson::member(jackpot, "win"));
    m_jackpot.jackpotWin = ServerJson::getInt64(jackpot, "jackpot_win");
    m_jackpot.count = ServerJson::getInt64(jackpot, "count");
    m_jackpot.max = ServerJson::getInt64(jackpot, "max");
    m_jackpot.lastMax = ServerJson::getInt64(jackpot, "last_max");
    m_jackpot.jackpotPool = ServerJson::getInt64(jackpot, "jackpot_pool");
    // Cleared before the type check, so a "bet_to_collection" that is not an object leaves an
    // empty map, not the old one.
    m_jackpot.betToCollection.clear();
    const Json::Value& points = ServerJson::member(jackpot, "bet_to_collection");
    if (!points.isObject()) return;
    for (const std::string& name : points.getMemberNames())
        m_jackpot.betToCollection[betOf(name)] = ServerJson::asInt(points[name]);
}
