#pragma once
// Brazil's spin and history requests; besides the standard answer they read the reels that turn
// wild after the landing and the cells the free spins hold.
#include <vector>

#include "classic_slots/brazil/BrazilTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"

class BrazilAPI final : public ThemedSlotsAPI<BrazilTheme, BrazilAPI> {
public:
    using ThemedSlotsAPI<BrazilTheme, BrazilAPI>::decode;

    // The standard decoding, then of each record in turn "all_wild_columns" (the integers of the
    // array) and "holds" (a grid); a record without one gives none, so the last record's stay.
    void decode(const Json::Value& answer) override;

    // Reels counted from 1, in the server's order; empty for a new request or a record without any.
    const std::vector<int>& allWildColumns() const { return m_allWildColumns; }
    // One list per reel, one entry per row from the top: above 0, the symbol held in that cell.
    const std::vector<std::vector<int> >& holds() const { return m_holds; }

private:
    friend class ThemedSlotsAPI<BrazilTheme, BrazilAPI>;
    BrazilAPI() = default;
    ~BrazilAPI() override;

    std::vector<int> m_allWildColumns;
    std::vector<std::vector<int> > m_holds;
};
