/*
 * Checks that the record types behave as plain values: a copy or an assignment takes over the
 * whole content and shares none of it. The tests fill a record, copy, assign or reset it, then
 * look at both what changed and what had to stay. The last two tests cover the stage lookup of
 * FreeSpinGame and the constructors of WheelImageData.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "classic_slots/records/SlotsSceneData.h"
#include "classic_slots/records/SpinData.h"
#include "classic_slots/records/WheelImageData.h"
#include "util/FreeSpinGame.h"
#include "util/GameInfo.h"

namespace {

// Only win differs between the results, so a test can tell by it which combination it is looking
// at.
Combination line(int win) {
    Combination c;
    c.winLine = {0, 1, 2, 1, 0};
    c.lineChoose = {1, 1, 1, 0, 0};
    c.win = win;
    return c;
}

TEST(Records, CopiesShareNothingWithTheirSource) {
    GameInfo game;
    game.name = "africa";
    game.gameUrl = "https://slots.test/africa";
    game.hasChampion = true;
    game.champion.playerName = "Ada";
    // Five thousand million does not fit 32 bits, so a narrower jackPot would fail the comparison
    // below.
    game.tournament.jackPot = 5000000000LL;

    GameInfo copy = game;
    copy.name = "egypt";
    copy.champion.playerName = "Bea";
    copy.tournament.jackPot = 1;
    EXPECT_EQ(game.name, "africa");
    EXPECT_EQ(game.champion.playerName, "Ada");
    EXPECT_EQ(game.tournament.jackPot, 5000000000LL);
    EXPECT_EQ(copy.gameUrl, game.gameUrl);

    SpinData spin;
    spin.win = 40;
    // The outer list holds the reels and the inner ones their symbols; the first and last reel
    // have 3, the others 4.
    spin.matrix = {{1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11}};
    spin.combinations = {line(10), line(30)};

    SlotsSceneData data;
    data.spinDatas = {spin};
    SlotsSceneData dataCopy = data;
    // These writes go through three nested lists. If any level were shared, the source would show
    // 99 instead of 7, or 2 instead of 0.
    dataCopy.spinDatas[0].matrix[1][3] = 99;
    dataCopy.spinDatas[0].combinations[0].winLine[0] = 2;
    EXPECT_EQ(data.spinDatas[0].matrix[1][3], 7);
    EXPECT_EQ(data.spinDatas[0].combinations[0].winLine[0], 0);

    // Reels of one machine keep their own heights through copies.
    std::vector<size_t> heights;
    for (const auto& reel : dataCopy.spinDatas[0].matrix) heights.push_back(reel.size());
    EXPECT_EQ(heights, (std::vector<size_t>{3, 4, 4, 4, 4, 3}));
}

TEST(Records, AssignmentReplacesListsWhole) {
    SpinData five;
    five.combinations = {line(1), line(2), line(3), line(4), line(5)};
    five.scatterMatrix = {{1}, {0}, {1}};
    SpinData three;
    three.combinations = {line(7), line(8), line(9)};
    three.win = 24;

    // The target starts with more combinations than the source and with a filled scatterMatrix.
    // Assignment must shrink the one from 5 to 3 and empty the other, not merge or keep leftovers.
    five = three;
    ASSERT_EQ(five.combinations.size(), 3u);
    EXPECT_EQ(five.combinations[2].win, 9);
    EXPECT_TRUE(five.scatterMatrix.empty());
    EXPECT_EQ(five.win, 24);

    // Copied whether or not it is valid: the machine scene decides that later.
    SlotsSceneData source;
    source.haveCollectionInfo = false;
    // These fields are filled although haveCollectionInfo is false, so a copy that skipped them
    // because of the flag would fail below.
    source.collectionInfo.endTime = 1767229200;
    source.collectionInfo.count = 17;
    source.collectionInfo.canUseGem = true;
    source.bigWins = {3, 1};
    SlotsSceneData target;
    target = source;
    EXPECT_FALSE(target.haveCollectionInfo);
    EXPECT_EQ(target.collectionInfo.endTime, 1767229200);
    EXPECT_EQ(target.collectionInfo.count, 17);
    EXPECT_TRUE(target.collectionInfo.canUseGem);
    EXPECT_EQ(target.bigWins, (std::vector<int>{3, 1}));

    // A growing std::vector moves its elements only if the move constructor is noexcept; otherwise
    // it copies copyable ones. Losing this breaks the build, not a test run.
    static_assert(std::is_nothrow_move_constructible_v<GameInfo>);
    static_assert(std::is_nothrow_move_constructible_v<SpinData>);
}

TEST(Records, FreeSpinGameResetKeepsTheAwardAndTheTimeLeft) {
    FreeSpinGame game;
    game.count = 3;
    game.max = 10;
    game.stages = {10, 20, 30};
    game.bonus = 500;
    game.credits_to_award = 2500;
    game.credits_to_award_s = "2,500";
    game.bonus_s = "500";
    game.leftTime = 3600;
    game.current_stage = 2;

    // reset empties both texts, yet credits_to_award and leftTime survive it: the number 2500
    // stays while its text "2,500" goes.
    game.reset();
    EXPECT_EQ(game.count, 0);
    EXPECT_EQ(game.max, 0);
    EXPECT_TRUE(game.stages.empty());
    EXPECT_EQ(game.bonus, 0);
    EXPECT_EQ(game.current_stage, 0);
    EXPECT_EQ(game.credits_to_award_s, "");
    EXPECT_EQ(game.bonus_s, "");
    EXPECT_EQ(game.credits_to_award, 2500);
    EXPECT_EQ(game.leftTime, 3600);
}

TEST(Records, StageTargetReadsAnOutOfRangeStageAsNoTarget) {
    struct Case {
        std::vector<int> stages;
        int stage;
        int expected;
    };
    // Valid stages run from 0 to size - 1: with three stages, 2 reads 30 and 3 reads 0. The
    // largest int catches a bounds check that adds one to the stage and overflows.
    const Case cases[] = {
        {{10, 20, 30}, 0, 10},
        {{10, 20, 30}, 2, 30},
        {{10, 20, 30}, 3, 0},
        {{10, 20, 30}, -1, 0},
        {{}, 0, 0},
        {{10, 20, 30}, 2147483647, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        FreeSpinGame game;
        game.stages = c.stages;
        game.current_stage = c.stage;
        EXPECT_EQ(game.stageTarget(), c.expected);
    }
}

// The priority argument is optional, and a default-constructed record has an empty name.
TEST(Records, WheelImageDataFromANameAloneHasPriorityZero) {
    EXPECT_EQ(WheelImageData("africa_7.png").priority, 0);
    EXPECT_EQ(WheelImageData("africa_7.png").imgName, "africa_7.png");
    EXPECT_EQ(WheelImageData("africa_wild.png", 3).priority, 3);
    EXPECT_EQ(WheelImageData().imgName, "");
}

}  // namespace
