#pragma once
// Cowboy's record: the values the cascade machines' scene reads for this machine, the strips its
// reels roll on and its ladder of eight badges.
#include "classic_slots/cowboy/CowboyIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class CowboyTheme {
public:
    static constexpr int kGameId = kCowboyIdentity.gameId;
    // The ladder's badges stand at y kBadgeY, the first four from x 160 and the last four from x 560,
    // kBadgeStep apart; the last five carry the free spins a cascade reaching them wins.
    static constexpr int kBadges = 8;
    static constexpr float kBadgeY = 550;
    static constexpr float kBadgeStep = 80;
    static constexpr int kFirstCountedBadge = 3;

    static const SlotsTheme& get();
    // Where badge `i` stands on the board, and the free-spin count its picture carries (0: none).
    static eng::Vec2 badgePosition(int i);
    static int badgeFreeSpins(int i);

    CowboyTheme() = delete;
};
