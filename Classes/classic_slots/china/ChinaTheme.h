#pragma once
// China's record: the values the classic template reads for this machine, its six reels, the strips
// they roll on and the giant symbol's tiles among them.
#include "classic_slots/china/ChinaIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class ChinaTheme {
public:
    static constexpr int kGameId = kChinaIdentity.gameId;
    // The giant symbol: a 4 x 4 picture on reels 1 to 4, its tile on reel i and row q (from the top)
    // the id kFirstTile + (i - 1) + 4 q.
    static constexpr int kFirstTile = 30;
    static constexpr int kTiles = 16;
    static constexpr int kBlockFirstReel = 1;
    static constexpr int kBlockReels = 4;

    static const SlotsTheme& get();

    ChinaTheme() = delete;
};
