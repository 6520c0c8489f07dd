#pragma once
// Christmas's record: the values the classic template reads for this machine, its seven wheels over
// five reels of 4, 4, 2, 4 and 4 rows paid on all 512 ways, the strips they roll on, the winning
// cells shown all at once, its one pool over the board and the tree-shaped wipe into and out of
// free spins. Christmas has no ticket-collection event.
#include "classic_slots/christmas/ChristmasIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class ChristmasTheme {
public:
    static constexpr int kGameId = kChristmasIdentity.gameId;
    static constexpr int kWild = 11;
    static constexpr int kScatter = 12;
    static constexpr int kSpecial = 13;
    static constexpr int kWays = 512;

    static const SlotsTheme& get();
    // Santa's atlas, loaded beside the record's own (its art files do not list it).
    static constexpr const char* kSantaAtlas = "christmas_santa_anim";

    ChristmasTheme() = delete;
};
