#pragma once
// Zeus's record: the values the classic template reads for this machine, and the strips its reels
// roll on.
#include <vector>

#include "classic_slots/SlotsTheme.h"

class ZeusTheme {
public:
    static constexpr int kGameId = 4;

    static const SlotsTheme& get();
    // The symbols reel `reel` (0 to 4) shows while it rolls, in order; empty past the last reel.
    static const std::vector<int>& strip(size_t reel);

    ZeusTheme() = delete;
};
