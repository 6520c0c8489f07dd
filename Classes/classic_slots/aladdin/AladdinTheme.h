#pragma once
// Aladdin's record: the values the classic template reads for this machine, its five reels of four
// rows, the strips they roll on and the thirty tiles behind them.
#include "classic_slots/aladdin/AladdinIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class AladdinTheme {
public:
    static constexpr int kGameId = kAladdinIdentity.gameId;
    static constexpr int kLord = 11;
    static constexpr int kWild = 12;
    static constexpr int kLamp = 13;

    static const SlotsTheme& get();

    AladdinTheme() = delete;
};
