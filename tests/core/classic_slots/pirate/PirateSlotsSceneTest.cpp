// Pirate's departures from the template: the short reels take the first four entries of longer
// columns, scatters hold the next reel back under a light stretched to it (never after the stop
// button), a short reel all wild moves its wilds to the long reel three on and the spin's end waits
// for every move, the winning cells show at once with the three-cell figures drawn whole, and the
// flip's snapshots draw the scatter's end pictures on each reel's top and bottom rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/pirate/PirateSlotsScene.h"
#include "classic_slots/reels/SlotsItem.h"
#include "ui/ClipNode.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::joinedRecords;
using testing_support::spinAnswer;
using testing_support::spinRecord;

// Pirate's board with plain symbols only, the short columns each seven long.
std::vector<std::vector<int> > plainBoard() {
    // Entries are (reel + row) % 10 + 1, so they stay within 1 to 10 and leave 13 to 16, 19 and 20
    // for the tests to place by hand. Reel 0 row 3 holds 4, and reel 5 row 5 wraps round to 1.
    // Neighbouring cells differ, so a column shown on the wrong reel or shifted by a row gives
    // another picture.
    std::vector<std::vector<int> > b;
    for (int reel = 0; reel < 6; ++reel) {
        std::vector<int> column;
        for (int row = 0; row < 7; ++row) column.push_back((reel + row) % 10 + 1);
        b.push_back(column);
    }
    return b;
}
std::string json(const std::vector<std::vector<int> >& grid) {
    std::string out = "[";
    for (size_t i = 0; i < grid.size(); ++i) {
        // The comma goes in front of each item but the first, so nothing has to be trimmed
        // afterwards: {{1, 2}, {3}} becomes [[1,2],[3]], and an empty grid becomes [].
        out += i ? ",[" : "[";
        for (size_t j = 0; j < grid[i].size(); ++j) out += (j ? "," : "") + std::to_string(grid[i][j]);
        out += "]";
    }
    return out + "]";
}
// A grid of Pirate's shape, 1 on the cells named (reel, row).
std::string marks(const std::vector<std::pair<int, int> >& cells) {
    std::vector<std::vector<int> > grid = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}};
    // Nothing checks the indices, so a caller must keep rows below 4 on reels 0 to 2 and below 7
    // on reels 3 to 5. Naming a cell twice changes nothing.
    for (const auto& cell : cells) grid[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = 1;
    return json(grid);
}

class PirateTest : public slots_scene_test::BuiltMachineSceneTest<PirateSlotsScene> {
protected:
    PirateTest() : BuiltMachineSceneTest(15, "pirate") {}

    // Puts a new scene on stage and then empties the log, so the message counts below start from
    // zero even where a test opens the machine once for each case in a loop.
    PirateSlotsScene* open() {
        m_scene = stageMachine<PirateSlotsScene>(PirateSlotsScene::scene(SlotsSceneData(), m_info), 2);
        h.log().clear();
        return m_scene.get();
    }
    bool landed(size_t reel) const { return m_scene->getColumns()[reel]->isStoped(); }
    // Weaker than landed: it asks only that the reel has left its rolling state, which can be true
    // while it is still coming to rest. The stop case needs both, told one frame after the button
    // and landed some frames later.
    bool told(size_t reel) const { return !m_scene->getColumns()[reel]->isRolling(); }
    bool allLanded() const {
        for (size_t reel = 0; reel < 6; ++reel) {
            if (!landed(reel)) return false;
        }
        return true;
    }
    // The lights over the reels held back.
    std::vector<eng::Sprite*> lights() { return spritesOf(m_scene->getAnimLayer(), "pirate_select_column_anim_0.png"); }
};

// Both cases spin the same board with a scatter on each short reel, so the stop button is the only
// difference between them. The stopped case leaves the loop body early; the other follows the
// reels one landing at a time.
TEST_F(PirateTest, ScattersHoldTheNextReelBackUnderALightUnlessStopWasPressed) {
    struct Case {
        const char* name;
        bool stop;
    };
    const Case cases[] = {{"left to land", false}, {"stopped", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        std::vector<std::vector<int> > board = plainBoard();
        // The three 20s sit on the same cells that the record's scatter_matrix marks below, so the
        // board and the matrix agree.
        board[0][1] = 20;
        board[1][2] = 20;
        board[2][0] = 20;
        spinOn(spinAnswer(997500, spinRecord(json(board), R"("scatter_matrix":)" + marks({{0, 1}, {1, 2}, {2, 0}}))));
        if (c.stop) {
            h.frames(31);
            m_scene->onStop();
            h.frames(1);
            for (size_t reel = 0; reel < 6; ++reel) EXPECT_TRUE(told(reel)) << "all at once";
            ASSERT_GE(until([this] { return allLanded(); }, 600), 0);
            EXPECT_TRUE(lights().empty()) << "no suspense after the stop button";
            continue;
        }
        // Once reel 1 is down two scatters are showing, which is what holds back reel 2. One more
        // frame is run before the light is looked for.
        ASSERT_GE(until([this] { return landed(1); }, 600), 0);
        h.frames(1);
        ASSERT_EQ(lights().size(), 1u);
        EXPECT_FLOAT_EQ(lights()[0]->getScaleY(), 0.7f);
        EXPECT_FALSE(landed(2));
        const int held = until([this] { return landed(2); }, 600);
        // Two seconds are 120 frames, and one was already spent after reel 1 landed, so at least
        // 119 must remain. The upper bound of 180 keeps the wait under about three seconds.
        EXPECT_GE(held, 119) << "2 s late";
        EXPECT_LT(held, 180);
        h.frames(1);
        // The third scatter has now landed, so long reel 3 is held as well. Only the last light in
        // the list is measured, so the check holds whether or not reel 2's light is still on the
        // layer.
        ASSERT_FALSE(lights().empty());
        EXPECT_FLOAT_EQ(lights().back()->getScaleY(), 1.2f) << "a long reel's light";
        ASSERT_GE(until([this] { return allLanded(); }, 1200), 0);
        // Only the short reels' first four rows count.
        EXPECT_EQ(symbolAt(0, 3), "pirate_item_4.png");
        EXPECT_EQ(m_scene->getColumns()[0]->getRows(), 4);
    }
}

TEST_F(PirateTest, AShortReelAllWildMovesItsWildsAndTheSpinEndsOnceAfterTheLastMove) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int> > wilds;  // record 0's wild matrix
        bool twoRecords;
        std::vector<int> targets;                  // the long reels that take record 1
        // "Wild Move!" is expected three times in each case, whether two reels move, one or none,
        // so it must not be read as a count of moves. "Transform end" is the one that follows the
        // moves.
        size_t moveLogs;
    };
    const std::vector<std::pair<int, int> > reel0 = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    std::vector<std::pair<int, int> > reels02 = reel0;
    for (int row = 0; row < 4; ++row) reels02.push_back({2, row});
    // The second case marks three of reel 1's four cells and leaves row 3 at its plain 5, so
    // nothing may move. The last case has a full reel but no following record: the move still
    // starts and must finish, yet no long reel changes.
    const Case cases[] = {
        {"reel 0 all wild", reel0, true, {3}, 3},
        {"reel 1 with a plain cell", {{1, 0}, {1, 1}, {1, 2}}, true, {}, 3},
        {"reels 0 and 2", reels02, true, {3, 5}, 3},
        {"one record only", reel0, false, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        std::vector<std::vector<int> > first = plainBoard();
        std::vector<std::vector<int> > second = plainBoard();
        for (const auto& cell : c.wilds) first[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = 19;
        // Record 1 differs from the plain board only on the target reels, which are filled with
        // wilds. A target showing a wild at the end therefore took its column from record 1.
        for (int reel : c.targets) second[static_cast<size_t>(reel)] = {19, 19, 19, 19, 19, 19, 19};
        std::vector<std::string> records = {spinRecord(json(first), R"("wild_matrix":)" + marks(c.wilds))};
        if (c.twoRecords) records.push_back(spinRecord(json(second)));
        spinOn(spinAnswer(997500, joinedRecords(records)));
        ASSERT_GE(until([this] { return landed(0); }, 600), 0);
        h.frames(1);
        EXPECT_EQ(h.log().count("Wild Move!"), 1u);
        // With a single record targets is empty although the effects still play, so that case has
        // to be added by hand.
        const bool moves = !c.targets.empty() || !c.twoRecords;
        // Seven halos, as many as a long reel has rows, although the wilds come from a reel of
        // four. With reels 0 and 2 both wild the count is still seven here, since only reel 0's
        // move has begun.
        EXPECT_EQ(spriteCount(m_scene->getWildMoveLayer(), "pirate_item_wild_halo_anim_0.png"), moves ? 7 : 0);
        EXPECT_EQ(played(art("sound/pirate_burn.mp3")), moves ? 1 : 0);
        h.frames(25);
        EXPECT_EQ(played(art("sound/pirate_fly.mp3")), moves ? 1 : 0);
        ASSERT_GE(until([this] { return allLanded(); }, 1200), 0);
        ASSERT_GE(untilStopped(), 0);
        h.frames(2);
        EXPECT_EQ(h.log().count("onSlotsMachineStoped"), 1u);
        EXPECT_EQ(h.log().count("Wild Move!"), c.moveLogs);
        // One end is logged for each target, plus one for the move that finds no record after it:
        // 1, 0, 2 and 1 for the four cases in order.
        EXPECT_EQ(h.log().count("Transform end"), static_cast<size_t>(c.targets.size() + (c.twoRecords ? 0 : 1)));
        EXPECT_EQ(h.log().count("a wild move without a record after it"), c.twoRecords ? 0u : 1u);
        EXPECT_EQ(m_scene->movesUnderWay(), 0);
        for (int reel : {3, 4, 5}) {
            const bool target = std::find(c.targets.begin(), c.targets.end(), reel) != c.targets.end();
            // The bottom row stands for the whole reel. Where no wilds arrive, reels 3, 4 and 5
            // must show 10, 1 and 2 there, the plain board's values.
            EXPECT_EQ(symbolAt(reel, 6), target ? "pirate_item_wild.png" : "pirate_item_" + std::to_string((reel + 6) % 10 + 1) + ".png")
                << "reel " << reel;
        }
        EXPECT_EQ(spriteCount(m_scene->getWildMoveLayer(), "pirate_item_wild_halo_anim_0.png"), 0);
        // Five more seconds give a late move the chance to end the spin a second time, which the
        // count just after would show.
        h.frames(300);
        EXPECT_EQ(h.log().count("onSlotsMachineStoped"), 1u) << "once a spin";
    }
}

TEST_F(PirateTest, TheWinningCellsShowAtOnceAndEachFigureIsDrawnWholeInTheLongReelsWindow) {
    open();
    std::vector<std::vector<int> > board = plainBoard();
    // Reel 4 holds a complete woman, 13, 14 and 15 from top to bottom, with all three cells
    // chosen. She must still be drawn once, centred on row 5, and not once for each cell.
    board[4][4] = 13;
    board[4][5] = 14;
    board[4][6] = 15;
    board[3][0] = 15;  // the woman's bottom cell, her middle above the window
    board[5][2] = 16;  // the man's top cell, his middle not chosen
    board[0][1] = 19;
    board[1][1] = 5;
    const std::string chosen = marks({{4, 4}, {4, 5}, {4, 6}, {3, 0}, {5, 2}, {0, 1}, {1, 1}});
    spinOn(spinAnswer(998000, spinRecord(json(board), R"("win":500,"total_win":500,"choose":)" + chosen +
                                                          R"(,"combinations":[{"win":500,"element":5,"lineIndex":1,)"
                                                          R"("winLine":[1,1,1,7,1,1],"lineChoose":[1,1,0,0,0,0]}])")));
    ASSERT_GE(untilStopped(), 0);
    h.frames(2);
    eng::Layer* effects = m_scene->getAnimLayer();
    const std::vector<eng::Sprite*> women = spritesOf(effects, "pirate_women_l_anim_0.png");
    ASSERT_EQ(women.size(), 2u);
    // The bottom cell is on row 0, so her middle belongs one row higher, at row -1. A row is 75
    // high, which also makes the window's height of 525 exactly seven rows.
    EXPECT_EQ(women[0]->getPosition(), m_scene->cellPosition(3, 0) + eng::Vec2(0, 75)) << "a row above the window";
    EXPECT_EQ(women[1]->getPosition(), m_scene->cellPosition(4, 5));
    for (eng::Sprite* woman : women) {
        const auto* window = dynamic_cast<eng::ClipNode*>(woman->getParent());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getClipRect().origin, eng::Vec2(450, 98));
        EXPECT_EQ(window->getClipRect().size, eng::Size(528, 525));
    }
    EXPECT_EQ(spriteCount(effects, "pirate_men_l_anim_0.png"), 0);
    // The still pictures under the figure have to be hidden, or they would show together with the
    // animated one.
    for (int row = 4; row < 7; ++row) EXPECT_FALSE(cellShown(4, row));
    EXPECT_FALSE(cellShown(5, 2)) << "hidden though it draws nothing";
    const std::vector<eng::Sprite*> wild = spritesOf(effects, "pirate_item_wild_anim_0.png");
    ASSERT_EQ(wild.size(), 1u);
    EXPECT_EQ(wild[0]->getPosition(), m_scene->cellPosition(0, 1) + eng::Vec2(0, -1));
    const std::vector<eng::Sprite*> frames = spritesOf(effects, "pirate_item_select_0.png");
    ASSERT_EQ(frames.size(), 1u) << "the 5 alone is framed";
    EXPECT_EQ(frames[0]->getPosition(), m_scene->cellPosition(1, 1));
    EXPECT_EQ(spriteCount(effects, "pirate_item_5.png"), 1);
    // Drawn again 2 s on.
    h.frames(120);
    // The count is still two after the redraw, so the earlier figures were taken away and not
    // drawn over.
    EXPECT_EQ(spriteCount(effects, "pirate_women_l_anim_0.png"), 2);
}

TEST_F(PirateTest, TheFreeSpinSnapshotDrawsTheScattersEndPicturesOnEachReelsTopAndBottomRows) {
    open();
    // A short reel's bottom is row 3, although its column is sent with seven entries. So (1,3) and
    // (4,6) take the bottom picture, (2,0) the top one, and (5,2), lying between, keeps the
    // ordinary scatter.
    std::vector<std::vector<int> > board = plainBoard();
    board[1][3] = 20;  // a short reel's bottom row
    board[4][6] = 20;  // a long reel's bottom row
    board[2][0] = 20;  // a top row
    board[5][2] = 20;  // between
    spinOn(spinAnswer(997500, spinRecord(json(board))));
    ASSERT_GE(untilStopped(), 0);
    eng::RefPtr<eng::Node> shot(m_scene->createEnterFreeSpinSnapShot(eng::Color3B(127, 127, 127)));
    EXPECT_EQ(spriteCount(shot.get(), "pirate_item_scatter_free_flip_bottom.png"), 2);
    EXPECT_EQ(spriteCount(shot.get(), "pirate_item_scatter_free_flip_top.png"), 1);
    EXPECT_EQ(spriteCount(shot.get(), "pirate_item_scatter.png"), 1);
}

// Follows one series from start to finish: the winning spin, the flip with its start button, a
// single free spin, the flip back, and the celebration that keeps the buttons locked. Each wait
// relies on the state the one before it left.
TEST_F(PirateTest, FreeSpinsTurnThreeQuartersAndOnAndTheSeriesEndsOnTheHistoryAfterItsCelebration) {
    open();
    std::vector<std::vector<int> > won = plainBoard();
    won[0][0] = 20;
    won[1][3] = 20;
    won[2][1] = 20;
    const std::string chosen = "[[1,0,0,0],[0,0,0,1],[0,1,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0]]";
    spinOn(spinAnswer(997500,
                      spinRecord(json(won), R"("free_count":1,"win_free_count":10,"scatter_matrix":)" + chosen +
                                                R"(,"scatter_choose":)" + chosen),
                      R"("win_free":true,)"));
    ASSERT_GE(untilStopped(), 0);
    h.frames(181);
    // The flip layer may not be there yet, so it is tested before the search; a missing layer then
    // fails the assertion with the scene tree printed.
    ZQButton* start = m_scene->getFlipLayer() ? h.find<ZQButton>(m_scene->getFlipLayer()) : nullptr;
    ASSERT_NE(start, nullptr) << h.sceneTree();
    std::vector<std::vector<int> > last = plainBoard();
    // The last free spin's board must differ from the winning one. Its reel 1 row 3 is a plain 5
    // where the winning board has a scatter, so the scatter found there at the end can only come
    // from the history.
    last[4] = {9, 9, 9, 9, 9, 9, 9};
    // The answer is queued before the start button is touched, because that touch sets the free
    // spin going. Its free_count of 0 ends the series after this one spin.
    server.queue(spinPath(),
                 testnet::Response::json(spinAnswer(
                     997500, spinRecord(json(last), R"("free_count":0,"total_win":90000)"),
                     R"("history":[{"matrix":)" + json(won) + R"(,"scatter_choose":)" + chosen +
                         R"(}],"total_win_type":{"BIG_WIN":50000,"SUPER_WIN":90000},)")));
    h.touchDown(testing_support::Harness::centreOf(start));
    h.frames(120);
    // Seen from its front, the far side is the board the reels now show, cell for cell.
    const std::vector<std::vector<int> > far = m_scene->getRandomColumns();
    // The loop below indexes six reels, so a shorter board has to stop the test here. Rows are
    // taken from each column's own length.
    ASSERT_EQ(far.size(), 6u);
    for (size_t reel = 0; reel < 6; ++reel) {
        for (size_t row = 0; row < far[reel].size(); ++row)
            EXPECT_EQ(symbolAt(static_cast<int>(reel), static_cast<int>(row)),
                      "pirate_item_" + std::to_string(far[reel][row]) + ".png");
    }
    ASSERT_GE(until([this] { return h.log().contains("flip2NormalEnd"); }, 1800), 0);
    EXPECT_EQ(symbolAt(1, 3), "pirate_item_scatter.png") << "the history's board";
    // Two total-win entries: the celebration's 8 s before the buttons unlock.
    const eng::Node* spinButton = m_scene->getBottomBar()->getSpinButton();
    const auto unlocked = [spinButton] { return dynamic_cast<const ZQButton*>(spinButton)->isEnabled(); };
    // Five frames short of eight seconds, leaving a little room for the frames already run since
    // the flip ended.
    h.frames(8 * 60 - 5);
    EXPECT_FALSE(unlocked()) << "while the 8 s celebration runs";
    // The count to the last amount, a hold and the way out.
    EXPECT_GE(until(unlocked, 600), 0);
}

TEST_F(PirateTest, ItsPayTableHasSixPagesAndNoFrame) {
    open();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    m_scene->onHelp();
    h.frames(1);
    EXPECT_EQ(h.findByResource(table->artPath("frame.png"), table), nullptr);
    eng::Node* page = h.findByResource(table->artPath("pirate_paytable_0.png"), table);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPosition(), eng::Vec2(480, 364));
    EXPECT_EQ(table->getLeftButton()->getPosition(), eng::Vec2(280, 152));
    // Five taps lead from page 0 to page 5, the last of six, where the right button must go dead.
    for (int tap = 0; tap < 5; ++tap) table->rightAction(nullptr);
    EXPECT_EQ(table->getPageIndex(), 5);
    EXPECT_FALSE(table->getRightButton()->isEnabled());
}

}  // namespace
