/*
 * Decodes a Japan answer: the base class reads the standard part first, then an ok answer adds its
 * jackpots and pools.
 */
#include "classic_slots/japan/JapanAPI.h"

#include "util/ServerJson.h"

JapanAPI::~JapanAPI() = default;

void JapanAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<JapanTheme, JapanAPI>::decode(answer);
    if (!answeredOk()) return;
    const Json::Value& result = ServerJson::member(answer, "result");
    const Json::Value& data = ServerJson::member(result, "data");
    // Both lists grow together, so index i in each belongs to record i.
    for (Json::ArrayIndex i = 0; i < ServerJson::size(data); ++i) {
        const Json::Value& record = ServerJson::element(data, i);
        m_jackpotTypes.push_back(ServerJson::getString(record, "jackpot_type"));
        m_jackpotAwards.push_back(ServerJson::getInt64(record, "jackpot_win"));
    }
    m_pool = JackpotPool(JackpotPoolAPI::readPools(ServerJson::member(result, "jackpot"), JapanTheme::get()));
}
