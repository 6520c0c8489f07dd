#pragma once
// Boards the machine tests share.
#include <cstddef>

#include "classic_slots/records/Board.h"

namespace testing_support {

// Five reels of three rows with reel 2 on two wheels: its top row on a low wheel high up, its other
// two rows on a taller one below; every other reel one wheel.
inline Board splitReelBoard() {
    Board board = Board::uniform(5, 3, eng::Size(180, 462), 142, 169, 360);
    for (int reel = 0; reel < 5; ++reel) {
        const Board::Reel& r = board.reels[static_cast<size_t>(reel)];
        if (reel != 2) {
            board.wheels.push_back({reel, 0, 3, r.position, r.size});
            continue;
        }
        board.wheels.push_back({2, 0, 1, eng::Vec2(480, 540), eng::Size(180, 120)});
        board.wheels.push_back({2, 1, 2, eng::Vec2(480, 290), eng::Size(180, 300)});
    }
    return board;
}

}  // namespace testing_support
