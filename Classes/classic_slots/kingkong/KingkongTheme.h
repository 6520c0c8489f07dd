#pragma once
// Kingkong's record: six reels on two boards, 2 to 6 rows in normal play and 6 to 2 in free spins,
// the strips they roll on, its wild, scatter and surprise symbols.
#include "classic_slots/kingkong/KingkongIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class KingkongTheme {
public:
    static constexpr int kGameId = kKingkongIdentity.gameId;
    static constexpr int kWild = 11;
    static constexpr int kScatter = 12;
    static constexpr int kSurprise = 13;
    // A cell is 160 x 82; every board is centred on this height.
    static constexpr float kCellWidth = 160;
    static constexpr float kCellHeight = 82;
    static constexpr float kBoardY = 370;

    static const SlotsTheme& get();

    KingkongTheme() = delete;
};
