// What Zeus changes on the classic template: its board and strips, landing scatters that follow the
// symbols while the suspense follows the answer's marks, the wilds that grow over their reels when
// an answer holds two records, the board turned to the last record before any win, its line
// highlight and pay table, and the answers it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZeusFixture.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/template/WheelNotice.h"
#include "classic_slots/zeus/ZeusTheme.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace zeus_test;

namespace {

// Boards are lists of reels, each from top to bottom, so reel 0 here shows 1, 2, 3. It holds
// neither a 9 (wild) nor a 10 (scatter), so a plain spin on it puts nothing on the landing layer.
const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]";
// Its reel 0 must start with another id than kBoard's (2 against 1), because that cell is how
// untilLastBoard tells the two boards apart. Reel 1 is all 9, as a grown reel would end.
const char* const kLastBoard = "[[2,3,4],[9,9,9],[5,6,7],[8,1,2],[3,4,5]]";

// Tests here mostly take the same path: openOn stages the machine, spinOn queues one answer and
// runs until it is handled, and untilStopped runs on until the reels stand and the result chain
// begins. From there the tests count frames, 60 to the second, so an extra frame run in between
// shifts every later expectation.
class ZeusSlotsSceneTest : public ZeusTest {
protected:
    // Frames from the chain's start until the board shows the last record's reel 0 (its top cell
    // "zeus_item_2.png"), or -1.
    int untilLastBoard() {
        // Gives 0 when the last board already stands, since the condition is met before a frame
        // has to pass. It tells something only when the first record has another symbol than 2 at
        // the top of reel 0.
        return until([this] { return symbolAt(0, 0) == "zeus_item_2.png"; }, 200);
    }
};

// Ties the board's geometry and its strips to fixed numbers; the positions that other tests
// expect, such as (134, 534) for reel 0's top cell, follow from this grid.
TEST_F(ZeusSlotsSceneTest, TheBoardStandsOnZeussGridAndItsStripsHoldTheirCounts) {
    openOn();
    const std::vector<SlotsColumn*>& reels = m_scene->getColumns();
    ASSERT_EQ(reels.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Reels stand 173 apart from x = 134, so reel 4 is at 134 + 4 * 173 = 826.
        EXPECT_EQ(reels[i]->getPosition(), eng::Vec2(134 + 173 * static_cast<float>(i), 364)) << i;
    }
    std::vector<eng::Vec2> cells;
    for (eng::Sprite* bg : m_scene->getItemBgs()) {
        EXPECT_EQ(bg->getResourceName(), "zeus_item_bg.png");
        cells.push_back(bg->getPosition());
    }
    // Backgrounds run reel by reel and from the bottom up, the opposite of the row order of the
    // symbols. Index 5 is 1 * 3 + 2, the top cell of reel 1 at y = 534, while index 0 is the
    // bottom of reel 0 at y = 194.
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[0], eng::Vec2(134, 194));
    EXPECT_EQ(cells[5], eng::Vec2(307, 534));
    EXPECT_EQ(cells[14], eng::Vec2(826, 534));
    EXPECT_EQ(reels[1]->getItemPosition(0), eng::Vec2(307, 534)) << "row 0 is the top";
    EXPECT_EQ(m_scene->getLinesCount(), 30);

    const auto& strips = ZeusTheme::get().reelStrips;
    ASSERT_EQ(strips.size(), 5u) << "a strip per reel and no more";
    EXPECT_EQ(strips[0],
              (std::vector<int>{7, 7, 7, 6, 6, 6, 2, 2, 2, 3, 3, 3, 2, 2, 2, 1,  1, 1, 4, 4, 4, 5, 5,
                                5, 1, 1, 1, 8, 8, 8, 3, 3, 3, 6, 1, 8, 2, 3, 10, 2, 1, 3, 4, 7, 5, 10}));
    // The lengths agree with the counts below: ids 1 to 3 give 24, ids 4 to 8 give 20 and the
    // scatter 2, together 46; the two wilds of reels 1 to 3 make it 48. Checking both leaves no
    // room for an id outside 1 to 10.
    const size_t lengths[] = {46, 48, 48, 48, 46};
    for (size_t reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        std::map<int, int> counts;
        for (int id : strips[reel]) ++counts[id];
        EXPECT_EQ(strips[reel].size(), lengths[reel]);
        for (int id = 1; id <= 10; ++id) {
            // Eight each of ids 1 to 3, four each of 4 to 8, two scatters (10) on every reel, and
            // two wilds (9) on the middle reels but none on the outer ones. Reading a missing id
            // from the map gives 0, so the absent wild needs no special case.
            const int expected = id <= 3 ? 8 : id <= 8 ? 4 : id == 10 ? 2 : (reel >= 1 && reel <= 3 ? 2 : 0);
            EXPECT_EQ(counts[id], expected) << "id " << id;
        }
    }
}

// Runs the scene directly instead of through openOn, which would go past the entrance and clear
// the audio calls, and both the music started on opening and the delay before the first spin are
// checked here.
TEST_F(ZeusSlotsSceneTest, OpeningWithFreeSpinsLeftShowsTheFreeBoardAndSpinsBySelf) {
    SpinData saved;
    saved.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {2, 3, 4}, {5, 6, 7}};
    saved.freeCount = 3;
    saved.totalWin = 1200;
    SlotsSceneData data;
    data.spinDatas = {saved};
    h.run(ZeusSlotsScene::scene(data, zeus));
    m_scene = h.find<ZeusSlotsScene>();
    ASSERT_NE(m_scene.get(), nullptr);
    for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), "zeus_item_bg_free.png");
    EXPECT_EQ(m_scene->getBgFree()->getOpacity(), 255);
    int music = 0;
    for (const eng::AudioCall& c : eng::Audio::getInstance()->calls())
        music += c.op == "playBackgroundMusic" && c.file == art("sound/zeus_free_bg.mp3");
    EXPECT_EQ(music, 1);
    EXPECT_EQ(symbolAt(2, 2), "zeus_item_scatter.png");
    // The two steps bracket one second: no request after 59 frames, one after 61. The spin button
    // is never tapped, so the request can come only from the saved free spins.
    h.frames(59);
    EXPECT_EQ(m_scene->getSpinAPI(), nullptr);
    h.frames(2);
    EXPECT_NE(m_scene->getSpinAPI(), nullptr) << "a second after the entrance";
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 1u);
}

// Follows one landing from the reel's stop to its end: the sprite takes the cell's place on the
// landing layer, the cell is hidden meanwhile, and both are put back after a second.
TEST_F(ZeusSlotsSceneTest, AScatterLandsOnItsTaggedSpriteForNineteenFramesAndShowsAgain) {
    openOn();
    spinOn(answerOf({record("[[10,1,2],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]",
                            R"("scatter_matrix":[[1,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]])")}));
    ASSERT_GE(until([this] { return m_scene->getColumns()[0]->isStoped(); }), 0);
    // The sprite is looked up by tag 0 for reel 0. The same tag is what keeps a reel from getting
    // a second sprite while the first still plays.
    eng::Node* sprite = m_scene->getStopAnimLayer()->getChildByTag(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(static_cast<eng::Sprite*>(sprite)->getResourceName(), "zeus_item_scatter_anim_0.png");
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(134, 534));
    EXPECT_FALSE(cellShown(0, 0));
    EXPECT_EQ(played("sound/reel_sound/reel_special_stop_0.mp3"), 1);
    // Thirty frames are half a second, and 0.5 * 19 = 9.5, so picture 9 is showing.
    h.frames(30);
    EXPECT_EQ(static_cast<eng::Sprite*>(sprite)->getResourceName(), "zeus_item_scatter_anim_9.png")
        << "a frame every 1/19 s";
    // 19 frames of 1/19 s: one second, then the cell again and no sprite.
    const int left = until([this] { return m_scene->getStopAnimLayer()->getChildrenCount() == 0; });
    // Half of the 60-frame animation has run, so about 30 frames remain; the range allows for
    // rounding, as 1/19 s is no whole number of frames.
    EXPECT_GE(left, 28);
    EXPECT_LE(left, 31);
    EXPECT_TRUE(cellShown(0, 0));
}

// Separates two inputs that usually agree. Landing sprites come from the 10s on the board, while
// the special sounds and the suspense come from the marks in scatter_matrix, so the cases set one
// without the other.
TEST_F(ZeusSlotsSceneTest, TheSuspenseAndStopSoundsCountMarksWhileEveryScatterAnimates) {
    struct Case {
        const char* name;
        const char* matrix;
        const char* scatters;
        std::vector<std::string> special;  // the special stop sounds, in order
        int landings;                      // scatter sprites put on the landing layer
        bool suspense;                     // reel 2 highlighted and 2 s late
    };
    // The number in a special sound counts the marks so far, not the reel: in the last case the
    // only mark is on reel 1 and still plays sound 0. That case also leaves out the later reels
    // and cells, which must read as unmarked.
    const Case cases[] = {
        {"scatters on reels 0 and 1",
         "[[10,1,2],[3,10,4],[7,8,1],[2,3,4],[5,6,7]]",
         "[[1,0,0],[0,1,0],[0,0,0],[0,0,0],[0,0,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3", "sound/reel_sound/reel_special_stop_1.mp3"},
         2,
         true},
        {"a 10 marked 0", "[[10,1,2],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]", "[[0,0,0]]", {}, 1, false},
        {"a mark without a 10",
         "[[1,1,2],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]",
         "[[0,0,1],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]",
         {"sound/reel_sound/reel_special_stop_0.mp3"},
         0,
         false},
        {"a short scatter matrix",
         "[[1,1,2],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]",
         "[[0,0,0],[1]]",
         {"sound/reel_sound/reel_special_stop_0.mp3"},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf({record(c.matrix, std::string(R"("scatter_matrix":)") + c.scatters)}));
        // For each reel, the first frame at which it no longer rolls and the first at which it
        // reports its stop; -1 means not yet. The loop ends when reel 4 has reported, and its
        // limit keeps a stuck reel from hanging the test.
        std::vector<int> stopped(5, -1), reported(5, -1);
        std::vector<eng::Vec2> highlighted;
        int landings = 0;
        std::vector<eng::Node*> seen;
        for (int n = 0; n < 2000 && reported[4] < 0; ++n) {
            for (size_t i = 0; i < 5; ++i) {
                if (stopped[i] < 0 && !m_scene->getColumns()[i]->isRolling()) stopped[i] = n;
                if (reported[i] < 0 && m_scene->getColumns()[i]->isStoped()) reported[i] = n;
            }
            // The highlight moves from reel to reel, so its places are gathered frame by frame,
            // each once and in order of appearance.
            for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "zeus_select_column_anim_0.png")) {
                if (std::find(highlighted.begin(), highlighted.end(), s->getPosition()) == highlighted.end())
                    highlighted.push_back(s->getPosition());
            }
            // Landing sprites leave the layer after their second, so counting them at the end
            // would miss the early ones. Each is counted when first seen.
            for (eng::Node* s : m_scene->getStopAnimLayer()->getChildren()) {
                if (std::find(seen.begin(), seen.end(), s) == seen.end()) {
                    seen.push_back(s);
                    ++landings;
                }
            }
            h.frames(1);
        }
        ASSERT_GE(reported[4], 0);
        std::vector<std::string> special;
        int plain = 0;
        for (const eng::AudioCall& call : eng::Audio::getInstance()->calls()) {
            if (call.file.find("reel_special_stop") != std::string::npos) special.push_back(call.file);
            plain += call.file == "sound/reel_sound/reel_stop.mp3";
        }
        EXPECT_EQ(special, c.special);
        // Each reel makes one stop sound, special or plain, so the two kinds add up to five: two
        // marks leave three plain stops.
        EXPECT_EQ(plain, 5 - static_cast<int>(c.special.size()));
        EXPECT_EQ(landings, c.landings);
        // Two marks hold every later reel: reels 2, 3 and 4 each light up and stop 2 s late.
        const std::vector<eng::Vec2> laterReels = {{480, 364}, {653, 364}, {826, 364}};
        // The x values are reels 2, 3 and 4 on the board's grid, beginning at 134 + 2 * 173 = 480.
        EXPECT_EQ(highlighted, c.suspense ? laterReels : std::vector<eng::Vec2>());
        // Measured from the report of the reel before, so each held reel adds its own 120 frames
        // (2 s). Without suspense a reel leaves its rolling state in the very frame its neighbour
        // reports.
        for (size_t i = 2; i < 5; ++i)
            EXPECT_EQ(stopped[i] - reported[i - 1], c.suspense ? 120 : 0) << "reel " << i << "'s will-stop";
    }
}

// A repeated stop notice must not stack a second sprite on the cell. The answer carries no
// scatter_matrix at all, so the sprite rests on the 10 alone.
TEST_F(ZeusSlotsSceneTest, ALandingWhileItsTaggedSpriteStandsAddsNoSecond) {
    openOn();
    spinOn(answerOf({record("[[10,1,2],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]")}));
    ASSERT_GE(until([this] { return m_scene->getColumns()[0]->isStoped(); }), 0);
    ASSERT_EQ(m_scene->getStopAnimLayer()->getChildrenCount(), 1u);
    // The same reel reports again while its sprite plays.
    m_scene->onWheelStoped(WheelNotice::create(0, 0));
    EXPECT_EQ(m_scene->getStopAnimLayer()->getChildrenCount(), 1u);
    EXPECT_FALSE(cellShown(0, 0)) << "the cell stays hidden under it";
    m_scene->onWheelStoped(WheelNotice::create(7, 7));  // no such reel: nothing
}

// Reel 4 is the last to stop, so its landing has only just begun when the chain starts. The second
// record keeps the first board, with the 10 at its bottom right, standing while the check runs.
TEST_F(ZeusSlotsSceneTest, TheLastReelsScatterKeepsItsCellHiddenAsTheChainStarts) {
    openOn();
    spinOn(answerOf({record("[[1,1,2],[4,5,6],[7,8,1],[2,3,4],[5,6,10]]"), record(kLastBoard)}));
    ASSERT_GE(untilStopped(), 0);
    EXPECT_FALSE(cellShown(4, 2)) << "the chain does not show every cell again";
    EXPECT_EQ(spritesOf(m_scene->getStopAnimLayer(), "zeus_item_scatter_anim_0.png").size(), 1u);
}

// The growth follows the marks of wild_matrix and not the symbols: kBoard has no 9 on reel 1, yet
// the reel grows. Of its marks on rows 0 and 2, only the upper one is used.
TEST_F(ZeusSlotsSceneTest, WithTwoRecordsTheFirstMarkedWildOfAReelGrowsToItsMiddleRow) {
    openOn();
    spinOn(answerOf(
        {record(kBoard, R"("wild_matrix":[[0,0,0],[1,0,1],[0,0,0],[0,0,0],[0,0,0]])"), record(kLastBoard)}));
    ASSERT_GE(untilStopped(), 0);
    std::vector<eng::Sprite*> grown = spritesOf(m_scene->getAnimLayer(), "zeus_wild_long_anim_0.png");
    ASSERT_EQ(grown.size(), 1u) << "the bottom wild of the same reel is ignored";
    eng::RefPtr<eng::Sprite> wild(grown[0]);
    EXPECT_EQ(wild->getPosition(), eng::Vec2(307, 534));
    EXPECT_EQ(played(art("sound/zeus_scale.mp3")), 1);
    EXPECT_EQ(symbolAt(0, 0), "zeus_item_1.png") << "still the first record";
    // The sprite slides from the marked cell at y = 534 to the middle row at 364 in 12 frames, or
    // 0.2 s; halfway it must lie strictly between the two.
    h.frames(6);
    EXPECT_GT(wild->getPosition().y, 364);
    EXPECT_LT(wild->getPosition().y, 534);
    h.frames(6);
    EXPECT_EQ(wild->getPosition(), eng::Vec2(307, 364)) << "12 frames";
    // Then frames 3 to 30, each 1/15 s, over and over.
    h.frames(1);
    EXPECT_EQ(wild->getResourceName(), "zeus_wild_long_anim_3.png");
    h.frames(4);
    EXPECT_EQ(wild->getResourceName(), "zeus_wild_long_anim_4.png");
    // Pictures 3 to 30 are 28, at 4 frames each, so one round of 112 frames comes back to picture
    // 4. By now 129 frames have passed since the chain started, beyond the board's turn at 60, and
    // the grown wild still stands.
    h.frames(28 * 4);
    EXPECT_EQ(wild->getResourceName(), "zeus_wild_long_anim_4.png") << "the body loops";
    EXPECT_EQ(wild->getParent(), m_scene->getAnimLayer()) << "until the layer is emptied";
    EXPECT_EQ(played(art("sound/zeus_scale.mp3")), 1) << "once";
}

// The wait depends on the number of records, not on whether a wild grew: two or more records hold
// the first board for 60 frames, a single one shows at once. Unusable or short wild matrices count
// as no marks and must not stop the chain.
TEST_F(ZeusSlotsSceneTest, TheBoardTurnsToTheLastRecordOneSecondAfterTheGrowthOrAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        size_t grown;
        int at;  // frames from the chain's start until the last board shows
    };
    const std::string one = record(kLastBoard);
    // Marks are read from the first record and the board from the last; a record between them is
    // skipped, and marks on the last alone grow nothing. The outer reels grow too when marked, so
    // the scene itself does not limit growth to the middle reels.
    const Case cases[] = {
        {"two records, no wild", {record(kBoard), record(kLastBoard)}, 0, 60},
        {"one record", {one}, 0, 0},
        {"three records, wilds on reels 0 and 4",
         {record(kBoard, R"("wild_matrix":[[0,1,0],[0,0,0],[0,0,0],[0,0,0],[0,0,1]])"), record(kBoard),
          record(kLastBoard)},
         2,
         60},
        {"a wild matrix of text", {record(kBoard, R"("wild_matrix":"x")"), record(kLastBoard)}, 0, 60},
        {"a wild matrix of one cell", {record(kBoard, R"("wild_matrix":[[0]])"), record(kLastBoard)}, 0, 60},
        {"a short reel", {record(kBoard, R"("wild_matrix":[[0,0,0],[0]])"), record(kLastBoard)}, 0, 60},
        {"only the last record marks wilds",
         {record(kBoard), record(kLastBoard, R"("wild_matrix":[[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1]])")},
         0,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(c.records));
        ASSERT_GE(untilStopped(), 0);
        EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "zeus_wild_long_anim_0.png").size(), c.grown);
        // One sound covers the whole growth, even when two reels grow together.
        EXPECT_EQ(played(art("sound/zeus_scale.mp3")), c.grown > 0 ? 1 : 0);
        // No frame is run between untilStopped and this call, so the result is counted from the
        // chain's start.
        EXPECT_EQ(untilLastBoard(), c.at);
        EXPECT_EQ(symbolAt(1, 1), "zeus_item_wild.png");
        // The chain goes on: no win, the buttons half a second later.
        EXPECT_GE(until([this] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }, 40), 29);
    }
}

// The line takes row 0 of every reel and lineChoose picks the first three, so the lifted cells are
// the scatter, the wild and the 3. One spin thus shows how each kind of symbol is treated.
TEST_F(ZeusSlotsSceneTest, ALineLiftsTheScatterAboveTheRestAndAnimatesTheWild) {
    openOn();
    spinOn(
        answerOf({record("[[10,1,2],[9,5,6],[3,8,1],[2,3,4],[5,6,7]]",
                         R"("win":300,"total_win":300,"combinations":[{"win":300,"element":3,"lineIndex":2,)"
                         R"("winLine":[0,0,0,0,0],"lineChoose":[1,1,1,0,0]}])")}));
    ASSERT_GE(untilStopped(), 0);
    // Searching under the anim layer keeps the pictures on the reels out; the board holds a second
    // 3, on reel 3.
    eng::Node* scatter = h.findByResource("zeus_item_scatter.png", m_scene->getAnimLayer());
    eng::Node* wild = h.findByResource("zeus_item_wild.png", m_scene->getAnimLayer());
    eng::Node* three = h.findByResource("zeus_item_3.png", m_scene->getAnimLayer());
    ASSERT_TRUE(scatter && wild && three) << h.sceneTree();
    // Both levels are raised by one for the scatter: its holder is at 4 against the wild's 3, and
    // the picture inside at 3 against 2.
    EXPECT_EQ(scatter->getParent()->getZOrder(), 4);
    EXPECT_EQ(scatter->getZOrder(), 3);
    EXPECT_EQ(wild->getParent()->getZOrder(), 3);
    EXPECT_EQ(wild->getZOrder(), 2);
    EXPECT_EQ(scatter->getChildrenCount(), 0u) << "no overlay on the scatter";
    EXPECT_EQ(three->getChildrenCount(), 0u);
    ASSERT_EQ(wild->getChildrenCount(), 1u);
    // Kept: the line is drawn afresh a second later.
    eng::RefPtr<eng::Sprite> overlay(static_cast<eng::Sprite*>(wild->getChildren()[0]));
    EXPECT_EQ(overlay->getResourceName(), "zeus_item_wild_anim_0.png");
    EXPECT_EQ(overlay->getPosition(),
              eng::Vec2(wild->getContentSize().width / 2, wild->getContentSize().height / 2));
    h.frames(6);
    EXPECT_EQ(overlay->getResourceName(), "zeus_item_wild_anim_1.png") << "a frame every 0.1 s";
    // 54 frames at 6 per picture give picture 9, the last of the ten, just before the line is
    // drawn again.
    h.frames(48);
    EXPECT_EQ(overlay->getResourceName(), "zeus_item_wild_anim_9.png") << "ten frames in the second";
}

// A winning combination whose lineChoose is empty must still show the banner, but it names no cell
// to lift. A lifted cell would bring a background picture onto the anim layer, so none may be
// found there, and no board cell may be hidden.
TEST_F(ZeusSlotsSceneTest, AnEmptyLineChoiceShowsTheFiveOfAKindBannerAndLiftsNoCell) {
    openOn();
    spinOn(answerOf({record(
        kBoard, R"("win":300,"total_win":300,"combinations":)"
                R"([{"win":300,"element":3,"lineIndex":2,"winLine":[0,0,0,0,0],"lineChoose":[]}])")}));
    ASSERT_GE(untilStopped(), 0);
    EXPECT_NE(h.findByResource("ui/5_kind_win.png"), nullptr) << h.sceneTree();
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "zeus_item_bg.png").size(), 0u);
    for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) EXPECT_TRUE(cellShown(reel, row));
}

// The cells come from scatter_choose, not scatter_matrix, which this answer leaves out. Each
// marked cell gets a looping scatter and a select frame.
TEST_F(ZeusSlotsSceneTest, FreeSpinsWonLoopTheScatterOnTheMarkedCells) {
    openOn();
    spinOn(answerOf({record("[[10,1,2],[4,10,6],[7,8,10],[2,3,4],[5,6,7]]",
                            R"("scatter_choose":[[1,0,0],[0,1,0],[0,0,1],[0,0,0],[0,0,0]],"free_count":10,)"
                            R"("win_free_count":10)")},
                    R"("win_free":true,)"));
    ASSERT_GE(untilStopped(), 0);
    h.frames(1);
    std::vector<eng::Sprite*> marked = spritesOf(m_scene->getAnimLayer(), "zeus_item_scatter_anim_0.png");
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked[0]->getPosition(), eng::Vec2(134, 534));
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "zeus_scatter_select_0.png").size(), 3u);
    eng::RefPtr<eng::Sprite> first(marked[0]);
    h.frames(6);
    EXPECT_EQ(first->getResourceName(), "zeus_item_scatter_anim_1.png") << "0.1 s a frame";
    // Together with the 6 frames before, this makes 19 steps of 0.1 s, one full round of the 19
    // pictures, so the first shows again.
    h.frames(18 * 6);
    EXPECT_EQ(first->getResourceName(), "zeus_item_scatter_anim_0.png") << "19 frames, then again";
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
}

TEST_F(ZeusSlotsSceneTest, TheFlipsSnapshotsLayTheirBackdropOnTheArtsGridUnderTheBoardsCells) {
    // The backdrop of the snapshot the flip layer shows: its cell backgrounds' places and picture.
    auto backdrop = [this](std::string& picture) {
        // Positions go into a set, so layers lying on the same grid count once, while a layer off
        // the grid would push the number past 15.
        std::set<std::pair<float, float> > cells;
        for (eng::ColorLayer* grid : h.findAll<eng::ColorLayer>(m_scene->getFlipLayer())) {
            for (eng::Node* cell : grid->getChildren()) {
                cells.insert({cell->getPosition().x, cell->getPosition().y});
                if (auto* sprite = dynamic_cast<eng::Sprite*>(cell)) picture = sprite->getResourceName();
            }
        }
        return cells;
    };
    // This grid differs from the board's: it starts at (148, 192) with steps of 166 and 168, where
    // the board has (134, 194) with 173 and 170. In column 4 the two are 14 apart, 812 against
    // 826.
    auto expectArtGrid = [](const std::set<std::pair<float, float> >& cells) {
        ASSERT_EQ(cells.size(), 15u);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(cells.count({148.0f + 166.0f * static_cast<float>(c),
                                       192.0f + 168.0f * static_cast<float>(r)}),
                          1u)
                    << c << "," << r;
    };

    openOn();
    spinOn(answerOf({record(kBoard, R"("scatter_choose":[[1,0,0]],"free_count":10,"win_free_count":10)")},
                    R"("win_free":true,)"));
    ASSERT_GE(untilStopped(), 0);
    ASSERT_GE(
        until([this] { return h.findByResource("zeus_free_num.png", m_scene->getFlipLayer()) != nullptr; },
              400),
        0)
        << h.sceneTree();
    // The board as it was, dimmed behind the award: normal cell backgrounds on the art's grid, and
    // each cell drawn where its reel shows it.
    std::string picture;
    expectArtGrid(backdrop(picture));
    EXPECT_EQ(picture, "zeus_item_bg.png");
    // kBoard holds the symbol 1 twice, at the top of reel 0 and the bottom of reel 2, so the check
    // looks for one position among those found rather than for a single sprite.
    std::set<std::pair<float, float> > symbols;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getFlipLayer()))
        if (s->getResourceName() == "zeus_item_1.png")
            symbols.insert({s->getPosition().x, s->getPosition().y});
    EXPECT_EQ(symbols.count({134, 534}), 1u) << "reel 0's top cell stays on the board's grid";

    // Turned over into free spins: the free cell backgrounds, on the same grid.
    eng::Node* start = h.findByResource("ui/touch_to_start.png");
    ASSERT_NE(start, nullptr);
    h.frames(60);
    h.tap(start);
    ASSERT_GE(until(
                  [&] {
                      // A fresh string for every poll, so a frame with no backdrop sprite cannot
                      // pass on the picture found earlier. Count and picture must hold in the same
                      // frame.
                      std::string shown;
                      return backdrop(shown).size() == 15u && shown == "zeus_item_bg_free.png";
                  },
                  200),
              0)
        << h.sceneTree();
    expectArtGrid(backdrop(picture));
}

// Ten and twenty free spins use the same number picture, and no picture named after the count may
// appear. An award won during free spins has its own title and sets the number 30 lower.
TEST_F(ZeusSlotsSceneTest, TheAwardScreensShowOneNumberPictureAndEmptyTheLandingLayer) {
    struct Case {
        const char* name;
        int won;
        bool more;  // won during free spins
        eng::Vec2 at;
    };
    const Case cases[] = {
        {"ten won", 10, false, {480, 480}},
        {"twenty won", 20, false, {480, 480}},
        {"ten more in free spins", 10, true, {480, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The award during free spins needs a machine already in them, so it opens on a saved
        // record with 5 left. One is spent and ten are won: 5 - 1 + 10 = 14, the free_count of the
        // answer.
        if (c.more) {
            SpinData saved;
            saved.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 1}, {2, 3, 4}, {5, 6, 7}};
            saved.freeCount = 5;
            // Queued before the machine opens, because the free spin sends its request without a
            // tap and takes the answer waiting there.
            answerJson(
                answerOf({record(kBoard, R"("scatter_choose":[[1,0,0]],"free_count":14,"win_free_count":)" +
                                             std::to_string(c.won))},
                         R"("win_more_free":true,)"));
            // The server keeps the requests of the earlier cases, so the new one shows only as
            // growth over this number.
            const size_t asked = server.requestsTo(kSpinPath).size();
            openOn({saved});
            // The free spin starts by itself a second after the entrance (its request reaches the server
            // in real time, whatever the frames).
            ASSERT_GE(until([&] { return m_scene->getSpinAPI() != nullptr; }, 120), 0);
            ASSERT_TRUE(h.settle(10.0));
            ASSERT_GT(server.requestsTo(kSpinPath).size(), asked);
        } else {
            openOn();
            spinOn(answerOf(
                {record(kBoard, R"("scatter_choose":[[1,0,0]],"free_count":)" + std::to_string(c.won) +
                                    R"(,"win_free_count":)" + std::to_string(c.won))},
                R"("win_free":true,)"));
        }
        ASSERT_GE(untilStopped(), 0);
        // Something still playing on the landing layer when the award comes.
        m_scene->getStopAnimLayer()->addChild(eng::Sprite::create());
        ASSERT_GE(until(
                      [this] {
                          return m_scene->getFlipLayer() &&
                                 h.findByResource("zeus_free_num.png", m_scene->getFlipLayer());
                      },
                      400),
                  0)
            << h.sceneTree();
        // The sprite added above has no animation that would remove it, so an empty layer means
        // the award cleared it.
        EXPECT_EQ(m_scene->getStopAnimLayer()->getChildrenCount(), 0u);
        eng::Node* number = h.findByResource("zeus_free_num.png", m_scene->getFlipLayer());
        EXPECT_EQ(number->getPosition(), c.at);
        EXPECT_EQ(h.findByResource("zeus_free_num_" + std::to_string(c.won) + ".png"), nullptr);
        EXPECT_NE(h.findByResource(c.more ? "zeus_more_free_awarded.png" : "zeus_free_awarded.png",
                                   m_scene->getFlipLayer()),
                  nullptr);
        if (!c.more) {
            EXPECT_EQ(played(art("sound/zeus_enter_free_spin.mp3")), 1);
        }
    }
}

// Calls the page actions directly, so both ends can be pushed past: left on page 0 stays there,
// and four steps right from page 0 stop at 3, the last of four pages.
TEST_F(ZeusSlotsSceneTest, ThePayTableLeafsThroughFourPagesAtZeussPositions) {
    openOn();
    ThemedPaytableLayer* pages = m_scene->getPaytableLayer();
    h.tap(m_scene->getBottomBar()->getPaytableButton());
    ASSERT_TRUE(pages->isShown());
    EXPECT_EQ(pages->getPageSprite()->getPosition(), eng::Vec2(480, 394));
    EXPECT_EQ(pages->getLeftButton()->getPosition(), eng::Vec2(280, 155));
    EXPECT_EQ(pages->getBackButton()->getPosition(), eng::Vec2(480, 155));
    EXPECT_NE(h.findByResource(PlatformAPI::getExtpath() + "zeus/zeus_paytable_bg.png"), nullptr);
    EXPECT_EQ(h.findByResource(PlatformAPI::getExtpath() + "zeus/zeus_paytable_bg.png")->getPosition(),
              eng::Vec2(480, 354));
    pages->leftAction(nullptr);
    EXPECT_EQ(pages->getPageIndex(), 0);
    EXPECT_FALSE(pages->getLeftButton()->isEnabled());
    for (int i = 0; i < 4; ++i) pages->rightAction(nullptr);
    EXPECT_EQ(pages->getPageIndex(), 3);
    EXPECT_FALSE(pages->getRightButton()->isEnabled());
    EXPECT_TRUE(pages->getLeftButton()->isEnabled());
    EXPECT_EQ(pages->getPageSprite()->getResourceName(),
              PlatformAPI::getExtpath() + "zeus/zeus_paytable_3.png");
}

// The bad answers are, in order: no records, four reels instead of five, a reel of two cells, an
// error status, and text that is not JSON.
TEST_F(ZeusSlotsSceneTest, AnswersTheMachineCannotUseShowTheConnectionError) {
    const std::vector<std::string> cases = {
        R"({"status":"ok","result":{"data":[]}})",
        answerOf({record("[[1,2,3],[4,5,6],[7,8,9],[1,2,3]]")}),
        answerOf({record("[[1,2,3],[4,5],[7,8,9],[1,2,3],[4,5,6]]")}),
        R"({"status":"error"})",
        "<html>",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        openOn();
        answerJson(c);
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        h.frames(20);
        EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
        // No board came to stop on, so the reels keep turning behind the dialog.
        EXPECT_TRUE(rolling());
    }
    // Must be set before openOn, which hands this record to the new scene. It stays changed for
    // the rest of the test, so this case comes last.
    zeus.gameUrl = "https://127.0.0.1:1/games/zeus";
    openOn();
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    h.frames(20);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << "a refused connection";
}

// Maintenance is a status of its own: it brings up its notice and must not also raise the
// connection error. The status and its field are spelled here as the machine reads them.
TEST_F(ZeusSlotsSceneTest, MaintenanceShowsItsNotice) {
    openOn();
    answerJson(R"({"status":"maintance","maintance_time":600})");
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    h.frames(20);
    EXPECT_NE(h.find<MaintenanceDialog>(), nullptr) << h.sceneTree();
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    // The flag lives in the shared data, not in the scene, so the test puts it back itself.
    dc()->isMaintance = false;
}

}  // namespace
