/*
 * Extends the template's decoding with a pass over the answer's records that collects held reel
 * numbers. The template's part runs first, because answeredOk is asked straight after it, and a
 * refused answer leaves the list untouched.
 */
#include "classic_slots/knight/KnightAPI.h"

#include "base/Log.h"
#include "util/ServerJson.h"

KnightAPI::~KnightAPI() = default;

void KnightAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<KnightTheme, KnightAPI>::decode(answer);
    if (!answeredOk()) return;
    const Json::Value& records = ServerJson::member(ServerJson::member(answer, "result"), "data");
    const int reels = theme().board.reelCount();
    for (Json::ArrayIndex i = 0; i < ServerJson::size(records); ++i) {
        const Json::Value& held = ServerJson::member(ServerJson::element(records, i), "hold_columns");
        std::vector<int> list;
        for (Json::ArrayIndex k = 0; k < ServerJson::size(held); ++k) {
            const Json::Value& entry = ServerJson::element(held, k);
            if (!entry.isInt() || entry.asInt() < 1 || entry.asInt() > reels) {
                eng::log("knight: hold_columns entry %u of record %u is no reel from 1 to %d; left out", k, i,
                         reels);
                continue;
            }
            list.push_back(entry.asInt());
        }
        // Replaces rather than appends: {2, 3} followed by a record with no entries ends empty.
        m_holdColumns = list;
    }
}
