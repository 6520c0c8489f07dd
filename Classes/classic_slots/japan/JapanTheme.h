#pragma once
// Japan's record: the values the classic template reads for this machine, its five reels of 3, 4,
// 5, 4 and 3 rows paid on 720 ways, the strips they roll on, the house, geisha, ninja, wild and
// scatter animations, the winning cells lifted all at once, and its four jackpot pools' signs and
// award types. Japan has no ticket-collection event: the pools take that place.
#include "classic_slots/japan/JapanIdentity.h"
#include "classic_slots/records/SlotsTheme.h"

class JapanTheme {
public:
    static constexpr int kGameId = kJapanIdentity.gameId;
    static constexpr int kHouse = 9;
    static constexpr int kGeisha = 10;
    static constexpr int kNinja = 11;
    static constexpr int kWild = 12;
    static constexpr int kScatter = 13;
    // 3 x 4 x 5 x 4 x 3.
    static constexpr int kWays = 720;

    static const SlotsTheme& get();

    JapanTheme() = delete;
};
