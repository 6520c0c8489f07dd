#pragma once
// Zeus's record: the values the classic template reads for this machine, the strips its reels roll
// on among them.
#include "classic_slots/records/SlotsTheme.h"
#include "classic_slots/zeus/ZeusIdentity.h"

class ZeusTheme {
public:
    static constexpr int kGameId = kZeusIdentity.gameId;

    static const SlotsTheme& get();

    ZeusTheme() = delete;
};
