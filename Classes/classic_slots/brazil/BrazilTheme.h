#pragma once
// Brazil's record: the values the classic template reads for this machine, its board of five reels
// of 4, 4, 6, 6 and 6 rows on seven wheels among them.
#include "classic_slots/brazil/BrazilIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class BrazilTheme {
public:
    static constexpr int kGameId = kBrazilIdentity.gameId;
    static constexpr int kScatter = 13;
    // The wild of reel 2; reels 3 and 4 have the next two ids as theirs.
    static constexpr int kFirstWild = 10;

    static const SlotsTheme& get();

    BrazilTheme() = delete;
};
