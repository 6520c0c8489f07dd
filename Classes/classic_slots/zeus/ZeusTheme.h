#pragma once
// Zeus's record: the values the classic template reads for this machine, the strips its reels roll
// on among them.
#include "classic_slots/SlotsTheme.h"

class ZeusTheme {
public:
    static constexpr int kGameId = 4;

    static const SlotsTheme& get();

    ZeusTheme() = delete;
};
