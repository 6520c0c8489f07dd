/*
 * Extends the standard decoding with the free-spin counts; a failed answer returns early and
 * leaves the counts as they were.
 */
#include "classic_slots/aladdin/AladdinAPI.h"

#include "util/ServerJson.h"

AladdinAPI::~AladdinAPI() = default;

void AladdinAPI::decode(const Json::Value& answer) {
    ThemedSlotsAPI<AladdinTheme, AladdinAPI>::decode(answer);
    if (!answeredOk()) return;
    // Cleared before the list check, so counts from an earlier decode cannot linger.
    m_freeSpinAmounts.clear();
    const Json::Value& amounts = ServerJson::member(ServerJson::member(answer, "result"), "scatter_free_spins");
    if (!amounts.isArray()) return;
    for (Json::ArrayIndex i = 0; i < ServerJson::size(amounts); ++i)
        m_freeSpinAmounts.push_back(ServerJson::asInt(ServerJson::element(amounts, i)));
}
