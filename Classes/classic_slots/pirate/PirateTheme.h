#pragma once
// Pirate's record: three reels of four rows and three of seven, the three-cell woman and man on the
// long reels, the wild that moves from a short reel to the long one three places on, the scatter.
#include "classic_slots/pirate/PirateIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class PirateTheme {
public:
    static constexpr int kGameId = kPirateIdentity.gameId;
    static constexpr int kOneCellWoman = 11;
    static constexpr int kOneCellMan = 12;
    // The figures' cells, top to bottom.
    static constexpr int kWomanTop = 13;
    static constexpr int kWomanMiddle = 14;
    static constexpr int kWomanBottom = 15;
    static constexpr int kManTop = 16;
    static constexpr int kManMiddle = 17;
    static constexpr int kManBottom = 18;
    static constexpr int kWild = 19;
    static constexpr int kScatter = 20;
    static constexpr int kCollection = 100;
    static constexpr int kShortRows = 4;
    static constexpr int kLongRows = 7;
    // Reels 0 to 2 are short, 3 to 5 long; a short reel's wilds move to the long reel this far on.
    static constexpr int kShortReels = 3;

    static const SlotsTheme& get();

    PirateTheme() = delete;
};
