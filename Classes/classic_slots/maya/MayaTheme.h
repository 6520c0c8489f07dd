#pragma once
// Maya's record: the values the cascade machines' scene reads for this machine, whose reels roll
// random symbols, with a scatter winning free spins and a ladder of four badge pairs.
#include "classic_slots/maya/MayaIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class MayaTheme {
public:
    static constexpr int kGameId = kMayaIdentity.gameId;
    static constexpr int kBadges = 4;

    static const SlotsTheme& get();
    // The value badge pair `i` shows, in normal play or in free spins.
    static int badgeValue(int i, bool freeSpins);
    // Where pair `i` stands in the board frame's own coordinates.
    static eng::Vec2 badgePosition(int i);

    MayaTheme() = delete;
};
