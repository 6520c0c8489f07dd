// Which answers a board takes and which records make a board at all: reels with a minimum take
// longer columns, and a reel only partly shown may leave rows off its wheels, but no cell may be on
// two wheels and no reel may be off the screen altogether.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic_slots/records/Board.h"

namespace {

using Grid = std::vector<std::vector<int> >;

// Three reels of 3, 4 and 3 rows; the outer two take longer columns, the first three counting.
Board outerReelsTakeMore() {
    Board board;
    for (int reel = 0; reel < 3; ++reel) {
        Board::Reel r;
        r.rows = reel == 1 ? 4 : 3;
        r.minRows = reel == 1 ? 0 : 3;
        r.position = eng::Vec2(200 + 200.0f * static_cast<float>(reel), 360);
        r.size = eng::Size(180, 480);
        board.reels.push_back(r);
    }
    return board;
}

TEST(BoardTest, AReelWithAMinimumTakesLongerColumnsAndEveryOtherReelItsOwnRows) {
    const Board board = outerReelsTakeMore();
    const struct {
        const char* what;
        Grid grid;
        bool fits;
    } cases[] = {
        {"each column as long as its reel", {{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3}}, true},
        {"the outer columns longer", {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}}, true},
        {"an outer column short of its minimum", {{1, 2}, {1, 2, 3, 4}, {1, 2, 3}}, false},
        {"the middle column longer", {{1, 2, 3}, {1, 2, 3, 4, 5}, {1, 2, 3}}, false},
        {"the middle column short", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, false},
        {"a reel missing", {{1, 2, 3}, {1, 2, 3, 4}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(board.fits(c.grid), c.fits) << c.what;
}

// Two reels of four rows: reel 0 shows only rows 1 and 2, each on a one-cell wheel; reel 1 is one
// wheel of four rows.
Board partlyShown(bool markedPartly) {
    Board board;
    board.reels.push_back({4, eng::Vec2(130, 374), eng::Size(180, 528), 3, markedPartly});
    board.reels.push_back({4, eng::Vec2(490, 374), eng::Size(180, 528), 0, false});
    board.wheels.push_back({0, 1, 1, eng::Vec2(130, 440), eng::Size(180, 132)});
    board.wheels.push_back({0, 2, 1, eng::Vec2(130, 308), eng::Size(180, 132)});
    board.wheels.push_back({1, 0, 4, eng::Vec2(490, 374), eng::Size(180, 528)});
    return board;
}

TEST(BoardTest, RowsOffTheWheelsAreAllowedOnlyOnAReelThatIsPartlyShown) {
    const struct {
        const char* what;
        Board board;
        bool valid;
    } cases[] = {
        {"rows 0 and 3 of a partly shown reel off the wheels", partlyShown(true), true},
        {"the same rows off the wheels of a reel shown whole", partlyShown(false), false},
        {"a partly shown reel with no cell on a wheel",
         [] {
             Board b = partlyShown(true);
             b.wheels.erase(b.wheels.begin(), b.wheels.begin() + 2);
             return b;
         }(),
         false},
        {"a cell of a partly shown reel on two wheels",
         [] {
             Board b = partlyShown(true);
             b.wheels[1].firstRow = 1;
             return b;
         }(),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.board.valid(), c.valid) << c.what;

    const Board board = partlyShown(true);
    EXPECT_EQ(board.wheelOf(0, 0), -1);
    EXPECT_EQ(board.wheelOf(0, 2), 1);
    EXPECT_EQ(board.wheelOf(0, 3), -1);
    // Three rows are enough for the partly shown reel: its fourth is not on the screen.
    EXPECT_TRUE(board.fits({{1, 2, 3}, {1, 2, 3, 4}}));
    EXPECT_FALSE(board.fits({{1, 2}, {1, 2, 3, 4}}));
}

}  // namespace
