/*
 * Adds the jackpot values to the standard spin decoding: the base decodes first, and only an
 * answer it reports as ok changes the stored win and pool.
 */
#include "classic_slots/christmas/ChristmasAPI.h"

#include <json/json.h>

#include <vector>

#include "classic_slots/records/JackpotPoolAPI.h"
#include "util/ServerJson.h"

ChristmasAPI::~ChristmasAPI() = default;

void ChristmasAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<ChristmasTheme, ChristmasAPI>::decode(answer);
    if (!answeredOk()) return;
    const Json::Value& result = ServerJson::member(answer, "result");
    const Json::Value& records = ServerJson::member(result, "data");
    // Cleared first, so an ok answer without records leaves no win from an earlier spin.
    m_jackpotWin = 0;
    for (Json::ArrayIndex i = 0; i < ServerJson::size(records); ++i)
        m_jackpotWin = ServerJson::getInt64(ServerJson::element(records, i), "jackpot_win");
    const std::vector<double> pools = JackpotPoolAPI::readPools(ServerJson::member(result, "jackpot"), theme());
    m_pool = pools.empty() ? 0.0 : pools.front();
}
