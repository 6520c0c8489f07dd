#pragma once
// Aladdin's spin and history requests; besides the standard answer they read the free-spin counts
// the lamps of a pick reveal.
#include <vector>

#include "classic_slots/aladdin/AladdinTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"

class AladdinAPI final : public ThemedSlotsAPI<AladdinTheme, AladdinAPI> {
public:
    using ThemedSlotsAPI<AladdinTheme, AladdinAPI>::decode;

    // The standard decoding, then, for an answer that is "ok", the integers of the result's
    // "scatter_free_spins" in the server's order (an entry that is no integer reads as 0; a value
    // that is no list gives none).
    void decode(const Json::Value& answer) override;

    const std::vector<int>& freeSpinAmounts() const { return m_freeSpinAmounts; }

private:
    friend class ThemedSlotsAPI<AladdinTheme, AladdinAPI>;
    AladdinAPI() = default;
    ~AladdinAPI() override;

    std::vector<int> m_freeSpinAmounts;
};
