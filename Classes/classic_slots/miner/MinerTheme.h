#pragma once
// Miner's record: the values the classic template reads for this machine.
#include "classic_slots/miner/MinerIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class MinerTheme {
public:
    static constexpr int kGameId = kMinerIdentity.gameId;
    static constexpr int kWild = 13;
    static constexpr int kScatter = 14;
    static const SlotsTheme& get();

    MinerTheme() = delete;
};
