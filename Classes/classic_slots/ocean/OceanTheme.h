#pragma once
// Ocean's record: the values the classic template reads for this machine, its six reels of four
// rows and the block strips they roll on.
#include <vector>

#include "classic_slots/ocean/OceanIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class OceanTheme {
public:
    static constexpr int kGameId = kOceanIdentity.gameId;
    static constexpr int kWild = 11;
    static constexpr int kScatter = 12;

    static const SlotsTheme& get();
    // A strip of blocks of one symbol each: the first block three cells, every later one four.
    static std::vector<int> blockStrip(const std::vector<int>& blocks);

    OceanTheme() = delete;
};
