// Witch's respins: the opening on each record's win and chosen cells, the sticky wilds drawn over
// the respun reels, the reels pinned under a sticky expanding wild, the flips of the next record's
// new wilds, and the chain on the last record; answers with short or wrong respin grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WitchFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "widgets/NumberLabel.h"

using namespace witch_test;

namespace {

const char* const kNoMarks = "[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]";

class WitchRespinTest : public WitchTest {
protected:
    // Frames until the respin starts ("---SPECIAL---" logged); false when it never does.
    bool untilRespinStarts(int limit = 900) {
        // The entries already logged are counted first, so a second call waits for a new respin
        // and isn't satisfied by the earlier one. The test with three records relies on this.
        const size_t before = h.log().count("---SPECIAL---");
        return runUntil([this, before] { return h.log().count("---SPECIAL---") > before; }, limit);
    }
    std::vector<eng::Sprite*> onWild(const std::string& frame) {
        return spritesOf(m_scene->getWildLayer(), frame);
    }
};

// The first record is the spin and the second the respin's result. The test checks the two-second
// opening, then the roll with the sticky drawn above it, then that the flips after the respin
// leave the known sticky alone.
TEST_F(WitchRespinTest, ARespinOpensOnTheRecordsWinAndChosenCellsAndKeepsTheStickyOverItsRollingReel) {
    openOn();
    // The special grid holds the sticky 11 on reel 2 row 0, and choose marks the middle cell of
    // reels 0 to 2. So three frames are expected, all at height 360.
    const std::string special = R"("special":[[0,0,0],[0,0,0],[11,0,0],[0,0,0],[0,0,0]])";
    const std::string choose = R"("choose":[[0,1,0],[0,1,0],[0,1,0],[0,0,0],[0,0,0]])";
    spinOn(answerOf(
        R"({"win":200,"total_win":200,"free_count":0,"matrix":[[1,1,3],[4,1,6],[11,1,9],[10,2,2],[3,4,5]],)" +
        special + "," + choose + "}," + record("[[2,7,3],[2,8,6],[11,9,4],[2,3,5],[6,4,5]]")));
    ASSERT_TRUE(runUntil([this] { return started("respin"); }));
    EXPECT_NEAR(startedAt("respin") - startedAt("flips"), 120, 1) << "after the sticky's flip";
    EXPECT_FALSE(m_scene->spinState().quickStop);
    EXPECT_EQ(spritesStarting(m_scene->getAnimLayer(), "witch_scatter_select_").size(), 3u);
    for (eng::Sprite* frame : spritesStarting(m_scene->getAnimLayer(), "witch_scatter_select_"))
        EXPECT_EQ(frame->getPosition().y, 360);
    // The label's value is the target and is 200 at once, while the shown value is still counting
    // towards it a second later.
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 200);
    frames(60);
    EXPECT_LT(m_scene->getBottomBar()->getWinLabel()->getShownValue(), 200) << "counting up over 2 s";
    // 60 and 59 frames make 119, one short of two seconds, so the respin must not have started
    // yet. The next wait then allows it only three frames.
    frames(59);
    EXPECT_EQ(h.log().count("---SPECIAL---"), 0u);

    ASSERT_TRUE(untilRespinStarts(3));
    // The base for the stop times below, which are counted from the respin's start and not from
    // the spin's.
    const int start = m_frame;
    EXPECT_EQ(m_scene->respinIndex(), 1);
    // The sticky's picture lies on the wild layer at x 148 + 2 * 166 = 480 in the top row, so it
    // stays in place while reel 2 rolls below it.
    const std::vector<eng::Sprite*> sticky = onWild("witch_item_wild_sticky.png");
    ASSERT_EQ(sticky.size(), 1u);
    EXPECT_EQ(sticky[0]->getPosition(), eng::Vec2(480, 528));
    EXPECT_EQ(spritesStarting(m_scene->getAnimLayer(), "witch_scatter_select_").size(), 0u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(reel(i)->isRolling()) << "reel " << i << ", the sticky's too";
    // Auto-spin's and the free spins' taps hurry no respun reel.
    m_scene->onAutoSpin();
    m_scene->onFreeSpin();

    // Each reel told to stop 1 s on, 0.2 s after the one before.
    std::vector<int> stopped(5, -1);
    // The log and the sound calls of the first flips are dropped here. What is found after the
    // loop can then only come from the respin.
    h.log().clear();
    eng::Audio::getInstance()->clearCalls();
    // A reel's stop is noted on the first frame it no longer rolls. quickStop is looked at after
    // each step, since it must stay off until the respin's flips begin.
    for (int n = 0; n < 400 && !started("respin flips"); ++n) {
        for (int i = 0; i < 5; ++i)
            if (stopped[static_cast<size_t>(i)] < 0 && !reel(i)->isRolling())
                stopped[static_cast<size_t>(i)] = m_frame - start;
        frames(1);
        EXPECT_FALSE(m_scene->spinState().quickStop && !started("respin flips"));
    }
    // Reels 0 to 4 are due 60, 72, 84, 96 and 108 frames after the start, give or take one. A tap
    // that hurried them would bring these numbers down.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(stopped[static_cast<size_t>(i)], 60 + 12 * i, 1) << "reel " << i;
    EXPECT_TRUE(h.log().contains("continue")) << "the sticky was shown already";
    EXPECT_EQ(spritesStarting(m_scene->getWildLayer(), "witch_item_wild_anim_").size(), 0u);
    EXPECT_EQ(played(art("sound/sticky.mp3")), 0);
    ASSERT_TRUE(runUntil([this] { return started("collection"); }, 3));
    EXPECT_TRUE(m_scene->spinState().quickStop);
}

// Both cases run the same steps: a spin with sticky expanding wilds, then a respin in which their
// reels must neither roll nor show cells. The pinned list gives the reels expected to stand still.
TEST_F(WitchRespinTest, AStickyExpandingWildPinsItsReelAndEveryReelPinnedStillEndsTheRespin) {
    struct Case {
        const char* name;
        std::string first;
        std::string special;
        std::string second;
        std::vector<int> pinned;
    };
    // In the second case the 15s stand in different rows, one on each reel, which shows that a
    // sticky expanding wild in any row pins its whole reel.
    const Case cases[] = {
        {"reel 4",
         "[[1,2,3],[4,5,6],[7,8,9],[10,1,2],[3,15,5]]",
         "[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,15,0]]",
         "[[2,7,3],[2,8,6],[1,9,4],[2,3,5],[3,15,5]]",
         {4}},
        {"every reel",
         "[[15,2,3],[4,15,6],[7,8,15],[15,1,2],[3,15,5]]",
         "[[15,0,0],[0,15,0],[0,0,15],[15,0,0],[0,15,0]]",
         "[[15,2,3],[4,15,6],[7,8,15],[15,1,2],[3,15,5]]",
         {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(record(c.first, R"("special":)" + c.special) + "," + record(c.second)));
        ASSERT_TRUE(untilRespinStarts());
        const int start = m_frame;
        // Picture 24 is the last of the grown wild, so the pins are already at full height when
        // the respin starts. One is expected for each pinned reel, and the last belongs to reel 4
        // in both cases: x 148 + 4 * 166 = 812.
        const std::vector<eng::Sprite*> pins = onWild("witch_item_wild_sticky_long_anim_24.png");
        ASSERT_EQ(pins.size(), c.pinned.size());
        EXPECT_EQ(pins.back()->getPosition(), eng::Vec2(812, 360));
        for (int i : c.pinned) {
            EXPECT_FALSE(reel(i)->isRolling()) << "reel " << i << " not started";
            for (int row = 0; row < 3; ++row) EXPECT_FALSE(cellShown(i, row));
        }
        eng::Audio::getInstance()->clearCalls();
        bool pinnedRolled = false;
        ASSERT_TRUE(runUntil(
            [&] {
                // Sampled on each frame of the wait, because a reel that rolled briefly and
                // stopped again would look the same at the end.
                for (int i : c.pinned) pinnedRolled = pinnedRolled || !reel(i)->isStoped();
                return started("collection");
            },
            400));
        EXPECT_FALSE(pinnedRolled);
        // With all five reels pinned there is no landing to wait for, so the chain moves on after
        // a single frame.
        if (c.pinned.size() == 5) {
            EXPECT_EQ(m_frame - start, 1) << "the next frame";
        } else {
            // Reel 3 is told to stop 1.6 s on; it lands half a second later.
            EXPECT_LT(m_frame - start, 96 + 40) << "once reels 0 to 3 land";
        }
        EXPECT_EQ(played(art("sound/sticky_expending.mp3")), 0) << "a pinned reel's 15 flips no more";
        EXPECT_EQ(spritesStarting(m_scene->getWildLayer(), "witch_item_wild_anim_").size(), 0u);
        // Lets the round run out to an enabled spin button before the next case opens a new scene.
        ASSERT_TRUE(runUntil([this] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }, 200));
    }
}

TEST_F(WitchRespinTest, ThreeRecordsInFreeSpinsRespinTwiceOnTheirTotalsAndTheChainReadsTheLast) {
    openOn({saved(kBoard, 3, 1000)});
    // Records 0 and 1 carry this special grid and so each lead to a respin. Record 2 has none and
    // ends the chain.
    const std::string sticky = R"("special":[[11,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]])";
    // The scene opens with 1000 won, so the totals climb 1100, 1300, 1600. Record 1 alone has a 12
    // on reel 1 row 1, where record 2 has a 5, so that cell tells which record is being shown.
    server.queue(
        kSpinPath,
        testnet::Response::json(answerOf(
            R"({"win":100,"total_win":1100,"free_count":2,"matrix":[[11,2,3],[4,5,6],[7,8,9],[10,1,2],[3,4,5]],)" +
            sticky + "}," +
            R"({"win":200,"total_win":1300,"free_count":2,"matrix":[[11,2,3],[4,12,6],[7,8,9],[10,1,2],[3,4,5]],)" +
            sticky + "}," +
            R"({"win":300,"total_win":1600,"free_count":2,"matrix":[[11,2,3],[4,5,6],[7,8,9],[10,1,2],[3,4,5]]})")));
    ASSERT_TRUE(untilRespinStarts());
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 1100) << "record 0's total";
    ASSERT_TRUE(untilRespinStarts());
    EXPECT_EQ(m_scene->respinIndex(), 2);
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 1300);
    EXPECT_EQ(played(art("sound/double.mp3")), 1) << "record 1's new wild flipped";
    EXPECT_FALSE(m_scene->spinState().quickStop);
    ASSERT_TRUE(runUntil([this] { return started("collection"); }, 400));
    EXPECT_EQ(h.log().count("---SPECIAL---"), 2u);
    // The scene opened with three free spins and each record says two are left: the two respins
    // use up no free spin of their own.
    EXPECT_EQ(m_scene->spinState().freeSpinsLeft, 2);
    ASSERT_TRUE(runUntil([this] { return started("lines"); }, 400));
    EXPECT_EQ(symbolAt(1, 1), "witch_item_5.png") << "the last record";
}

TEST_F(WitchRespinTest, ShortOrWrongRespinGridsFrameAndKeepFewerCellsAndAMisfitRecordIsRefused) {
    openOn();
    // A special grid of one cell and a choose that is no grid.
    spinOn(
        answerOf(record("[[11,2,3],[4,5,6],[7,8,9],[10,1,2],[3,4,5]]", R"("special":[[11]],"choose":"x")") +
                 "," + record(kBoard)));
    ASSERT_TRUE(runUntil([this] { return started("respin"); }));
    EXPECT_EQ(spritesStarting(m_scene->getAnimLayer(), "witch_scatter_select_").size(), 0u);
    ASSERT_TRUE(untilRespinStarts());
    EXPECT_EQ(onWild("witch_item_wild_sticky.png").size(), 1u);
    ASSERT_TRUE(runUntil([this] { return started("lines"); }, 600));

    // A respin record of two rows: the whole answer is refused.
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(kBoard) + "," +
                                                             record("[[1,2],[4,5],[7,8],[10,1],[3,4]]") +
                                                             "," + record(kBoard))));
    frames(120);
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    frames(2);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr);
}

}  // namespace
