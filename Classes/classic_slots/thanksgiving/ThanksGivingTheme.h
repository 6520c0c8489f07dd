#pragma once
// ThanksGiving's record: six reels of four rows and 50 lines, ten plain symbols, the mystery symbol
// that opens into the last record's symbols, the wild and the scatter. No ticket-collection event;
// every answer lets the quick stops land the reels, and the win shows on every winning cell at once.
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/thanksgiving/ThanksGivingIdentity.h"

class ThanksGivingTheme {
public:
    static constexpr int kGameId = kThanksGivingIdentity.gameId;
    static constexpr int kReels = 6;
    static constexpr int kRows = 4;
    static constexpr int kMystery = 11;
    static constexpr int kWild = 12;
    static constexpr int kScatter = 13;

    static const SlotsTheme& get();

    ThanksGivingTheme() = delete;
};
