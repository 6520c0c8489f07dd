#pragma once
// Knight's spin and history requests; besides the standard answer they read the reels the server
// holds under long wilds.
#include <vector>

#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/knight/KnightTheme.h"

class KnightAPI final : public ThemedSlotsAPI<KnightTheme, KnightAPI> {
public:
    using ThemedSlotsAPI<KnightTheme, KnightAPI>::decode;

    // The standard decoding, then "hold_columns" of each record in turn: the last record's list
    // stays. A number outside the reels (1 to 5) or one that is not an integer is left out, logged.
    void decode(const Json::Value& answer) override;

    // Reels counted from 1, in the server's order; empty for a new request or a record without any.
    const std::vector<int>& holdColumns() const { return m_holdColumns; }

private:
    friend class ThemedSlotsAPI<KnightTheme, KnightAPI>;
    KnightAPI() = default;
    ~KnightAPI() override;

    std::vector<int> m_holdColumns;
};
