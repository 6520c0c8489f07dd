/*
 * Lets the template decode an answer first, then walks the records under result.data to fill the
 * two extra members that the scene copies.
 */
#include "classic_slots/brazil/BrazilAPI.h"

#include "util/ServerJson.h"

BrazilAPI::~BrazilAPI() = default;

void BrazilAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<BrazilTheme, BrazilAPI>::decode(answer);
    // After a failed answer the code below does not run, so this step leaves both members as they
    // were.
    if (!answeredOk()) return;
    const Json::Value& records = ServerJson::member(ServerJson::member(answer, "result"), "data");
    for (Json::ArrayIndex i = 0; i < ServerJson::size(records); ++i) {
        const Json::Value& record = ServerJson::element(records, i);
        const Json::Value& wild = ServerJson::member(record, "all_wild_columns");
        std::vector<int> list;
        for (Json::ArrayIndex k = 0; k < ServerJson::size(wild); ++k) {
            const Json::Value& entry = ServerJson::element(wild, k);
            // Entries that are not integers are dropped, so the list can be shorter than the
            // array.
            if (entry.isInt()) list.push_back(entry.asInt());
        }
        m_allWildColumns = list;
        m_holds = getNumberMatrix(ServerJson::member(record, "holds"));
    }
}
