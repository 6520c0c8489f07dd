#pragma once
// Wolf's record: five reels of three rows and 30 lines, nine plain symbols, the wild, the scatter
// and the collection symbol that feeds the three pools. The reels roll random symbols (twin reels
// roll one strip the scene draws each spin); no ticket-collection event.
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/wolf/WolfIdentity.h"

class WolfTheme {
public:
    static constexpr int kGameId = kWolfIdentity.gameId;
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr int kWild = 10;
    static constexpr int kScatter = 11;
    static constexpr int kCollection = 100;

    static const SlotsTheme& get();

    WolfTheme() = delete;
};
