#pragma once
// Knight's record: the values the classic template reads for this machine.
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/knight/KnightIdentity.h"

class KnightTheme {
public:
    static constexpr int kGameId = kKnightIdentity.gameId;
    static constexpr int kWild = 9;
    static constexpr int kScatter = 10;
    static const SlotsTheme& get();

    KnightTheme() = delete;
};
