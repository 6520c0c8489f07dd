// Kingkong's departures from the template: its reels stop one after the other on the first rows of
// longer columns, a reel all wild in the wild matrix plays its small and long animations and holds
// the spin's end, the surprise reveal changes the reels to the last record and may make a Kingkong
// reel of it, the win draws its lines before the tiles lift, and the two titles blink in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/kingkong/KingkongSlotsScene.h"
#include "classic_slots/kingkong/KingkongTitleLayer.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"
#include "services/Audio.h"
#include "widgets/ZQButton.h"
#include "ui/ClipNode.h"

namespace {

using testing_support::spinAnswer;
using testing_support::spinRecord;

// Kingkong's normal board with no wild, scatter or surprise, each column six long.
const char* const kLong = "[[1,2,3,4,5,6],[2,3,4,5,6,7],[3,4,5,6,7,8],[4,5,6,7,8,9],[5,6,7,8,9,10],[6,7,8,9,10,1]]";
const char* const kNoWilds = "[[0,0],[0,0,0],[0,0,0,0],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]";

// The tests share two counters: run() moves frame on, and the step watcher stamps each step of the
// chain with the frame it fell in. Differences between stamps then give the machine's timing in
// sixtieths of a second.
class KingkongTest : public slots_scene_test::BuiltMachineSceneTest<KingkongSlotsScene> {
protected:
    KingkongTest() : BuiltMachineSceneTest(17, "kingkong", "kingKong") {
        // The list is static and outlives each fixture, so it starts empty here; otherwise an
        // exact comparison would also see the effects asked for in an earlier test.
        vibrations().clear();
        // The reels' own bounces left out.
        PlatformAPI::setVibrateListener([](const std::string& name) {
            // rfind from position 0 is a prefix test: a name that starts with SlotBounce is
            // dropped, while one that holds it further on would be kept.
            if (name.rfind("SlotBounce", 0) != 0) vibrations().push_back(name);
        });
    }
    // The listener is set through a static call and would go on filling the list after this
    // fixture is gone, so it is taken off here.
    ~KingkongTest() override { PlatformAPI::setVibrateListener(nullptr); }

    // Stages a new scene in m_scene and clears the log, so that log counts leave out the set-up.
    // It does not reset steps or frame; a test that opens several scenes and compares stamps has
    // to do that before each spin.
    KingkongSlotsScene* open() {
        m_scene = stageMachine<KingkongSlotsScene>(KingkongSlotsScene::scene(SlotsSceneData(), m_info), 2);
        // The stamp is the value of frame before run() counts the current one, so a step that
        // falls in the frame just run reads frame - 1. Steps of other lists are left out.
        m_scene->watchSteps([this](const std::string& list, const std::string& step) {
            if (list == "chain") steps.push_back({frame, step});
        });
        h.log().clear();
        return m_scene.get();
    }
    // Frames on, counted from the answer.
    void run(int frames) {
        // One frame at a time, so that a step is stamped with its own frame and not with the end
        // of the batch. Frames run through h.frames() directly are not counted in frame.
        for (int i = 0; i < frames; ++i) {
            h.frames(1);
            ++frame;
        }
    }
    // Gives the first stamp under that name, or -1 while the step has not come; the wait loops use
    // the negative value as "not yet".
    int stepAt(const std::string& name) const {
        for (const auto& step : steps) {
            if (step.second == name) return step.first;
        }
        return -1;
    }
    bool landed(size_t reel) const { return m_scene->getColumns()[reel]->isStoped(); }
    // Told where to stop (it may still roll on to its landing).
    bool told(size_t reel) const { return !m_scene->getColumns()[reel]->isRolling(); }

    // The haptic effects asked for, in order.
    static std::vector<std::string>& vibrations() {
        // A function's own static, because the listener captures nothing and so has no fixture to
        // write to.
        static std::vector<std::string> asked;
        return asked;
    }
    std::vector<std::pair<int, std::string> > steps;
    int frame = 0;
};

// Measures the gaps between the reels' stops first, then uses the 30 frames before the first stop
// to see whether an auto-spin request cuts the wait short.
TEST_F(KingkongTest, ReelsStopOneAfterTheOtherOnTheirFirstRowsAndOnlyAOneRecordAnswerIsHurried) {
    open();
    spinOn(spinAnswer(997500, spinRecord(kLong)));
    // Reel 0 is told to stop 30 frames after the answer, each next one 6 frames after the one
    // before has landed.
    for (size_t reel = 0; reel < 6; ++reel) {
        SCOPED_TRACE(reel);
        // Taken anew for each reel once the one before has landed, so the difference below is the
        // gap after that landing and not the time since the answer.
        const int from = frame;
        while (!told(reel) && frame < 900) run(1);
        EXPECT_EQ(frame - from, reel == 0 ? 30 : 6);
        // No later reel may have been told yet; this is what proves the stops run one after the
        // other and do not merely end in order.
        for (size_t later = reel + 1; later < 6; ++later) EXPECT_FALSE(told(later));
        while (!landed(reel) && frame < 900) run(1);
    }
    // Reel 0 has two rows but its column in kLong is 1 to 6; the symbols shown must be the first
    // two of the column, 1 and 2.
    EXPECT_EQ(symbolAt(0, 0), "kingkong_item_1.png");
    EXPECT_EQ(symbolAt(0, 1), "kingkong_item_2.png");
    EXPECT_EQ(m_scene->getColumns()[0]->getRows(), 2);

    struct Case {
        const char* name;
        std::string records;
        bool hurried;
    };
    const Case cases[] = {
        {"one record", spinRecord(kLong), true},
        {"two records", testing_support::joinedRecords({spinRecord(kLong), spinRecord(kLong)}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.frames(240);
        spinOn(spinAnswer(995000, c.records));
        h.frames(2);
        // Asked for 2 frames after the answer and looked at 20 frames later, at frame 22.
        // Unhurried, reel 0 would be told only at frame 30, so all six reels told by then means
        // the stop was hurried.
        m_scene->onAutoSpin();
        h.frames(20);
        bool all = true;
        for (size_t reel = 0; reel < 6; ++reel) all = all && told(reel);
        EXPECT_EQ(all, c.hurried);
    }
}

// Follows a single reel through landing, small animations, long animation and the end of the spin,
// with frame counts taken from the landing.
TEST_F(KingkongTest, AReelAllWildPlaysItsSmallThenItsLongAnimationAndTheSpinEndsAfterIt) {
    struct Case {
        const char* name;
        std::string wilds;
        bool kingkong;
    };
    // Reel 2 has four rows. Three ones do not fill it and a zero among four breaks it, so just the
    // first matrix makes a Kingkong reel.
    const Case cases[] = {
        {"reel 2 all wild", R"([[0,0],[0,0,0],[1,1,1,1],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]])", true},
        {"reel 2 a row short", R"([[0,0],[0,0,0],[1,1,1],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]])", false},
        {"reel 2 with a plain cell", R"([[0,0],[0,0,0],[1,1,0,1],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        steps.clear();
        frame = 0;
        // The board is the same in all three cases, with 11 in every cell of reel 2, so the
        // outcome can differ only through the wild matrix and not through the symbols.
        const std::string board =
            "[[1,2],[3,4,5],[11,11,11,11],[4,5,6,7,8],[5,6,7,8,9,10],[6,7,8,9,10,1]]";
        spinOn(spinAnswer(997500, spinRecord(board, R"("wild_matrix":)" + c.wilds)));
        while (!landed(2) && frame < 600) run(1);
        // One frame more, so that what the landing sets off is on the stage before it is counted.
        run(1);
        EXPECT_EQ(h.log().count("delay=0.00"), c.kingkong ? 1u : 0u);
        // One small animation for each of the reel's four rows, or none at all.
        EXPECT_EQ(spriteCount(m_scene->getStopAnimLayer(), "kingkong_item_wild_anim_0.png"), c.kingkong ? 4 : 0);
        EXPECT_EQ(m_scene->isKingkongReel(2), c.kingkong);
        if (!c.kingkong) continue;
        const int landing = frame;
        eng::ClipNode* clip = m_scene->clipNode(2, false);
        ASSERT_NE(clip, nullptr);
        // Pictures 0 to 23 at 6 frames each last 24 x 6 = 144 frames. At 142 the last picture is
        // still up, and the long animation is already in the clip node but transparent.
        run(142);
        EXPECT_EQ(spriteCount(m_scene->getStopAnimLayer(), "kingkong_item_wild_anim_23.png"), 4);
        ASSERT_EQ(clip->getChildrenCount(), 1u);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(clip->getChildren()[0])->getOpacity(), 0) << "it waits unseen";
        EXPECT_EQ(played(art("sound/kingkong_power.mp3")), 0);
        // Steps over the change at frame 144: the small animations go, and the sound that belongs
        // to the long one is played.
        run(2);
        EXPECT_EQ(spriteCount(m_scene->getStopAnimLayer(), "kingkong_item_wild_anim_23.png"), 0);
        EXPECT_EQ(played(art("sound/kingkong_power.mp3")), 1);
        EXPECT_EQ(stepAt("landing"), -1) << "every reel has landed, but the long animation still plays";
        while (clip->getChildrenCount() > 0 && frame < 1200) run(1);
        // The small animations take about 144 of these frames and the long one the remaining 135
        // or so. The landing was noticed by polling, hence the tolerance of 2.
        EXPECT_NEAR(frame - landing, 279, 2);
        run(1);
        // The landing step has to follow the removal of the long animation at once; a stamp lies
        // one below the count after its frame.
        EXPECT_NEAR(stepAt("landing"), frame - 1, 1);
        EXPECT_EQ(h.log().count("onSlotsMachineStoped"), 1u);
        EXPECT_EQ(played(art("sound/kingkong_power.mp3")), 1);
        // The callback writes into steps, a member of this class, while the scene is held by the
        // base class and is destroyed later; so the watcher is taken off before the test leaves
        // the scene.
        m_scene->watchSteps(nullptr);
    }
}

// Plays an answer of two records, where the first lands and the second replaces it in the reveal,
// and times the level-up step from the reveal with and without a Kingkong reel.
TEST_F(KingkongTest, SurpriseSymbolsRevealTheLastRecordAndAReelAllWildThereAnimatesOnceMore) {
    struct Case {
        const char* name;
        std::string lastColumn;
        std::string lastWilds;
        int levelUp;
        // Frames from the reveal to the start of the Kingkong animations, or -1 where the revealed
        // reel does not make one.
        int kingkongFrom;
    };
    // The plain reveal goes on to the level-up after 132 frames. The wild one first plays the same
    // 279 frames of animation as a reel that lands all wild: 132 + 279 = 411.
    const Case cases[] = {
        {"revealed as plain symbols", "[7,8,9]", "[0,0,0]", 132, -1},
        {"revealed all wild", "[11,11,11]", "[1,1,1]", 411, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        steps.clear();
        // Cleared for each case because the list is compared whole below, and the second case
        // would otherwise still hold the first one's effect.
        vibrations().clear();
        frame = 0;
        // The two records differ in reel 1 alone: three 13s, the surprise symbol, become three 7s
        // or three wilds.
        const std::string first = "[[1,2],[13,13,13],[3,4,5,6],[4,5,6,7,8],[5,6,7,8,9,10],[6,7,8,9,10,1]]";
        const std::string last = "[[1,2]," + c.lastColumn + ",[3,4,5,6],[4,5,6,7,8],[5,6,7,8,9,10],[6,7,8,9,10,1]]";
        const std::string wilds = "[[0,0]," + c.lastWilds + ",[0,0,0,0],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]]";
        spinOn(spinAnswer(997500, testing_support::joinedRecords(
                                      {spinRecord(first), spinRecord(last, R"("wild_matrix":)" + wilds)})));
        while (stepAt("surprise") < 0 && frame < 900) run(1);
        const int reveal = stepAt("surprise");
        ASSERT_GE(reveal, 0);
        EXPECT_EQ(vibrations(), (std::vector<std::string>{"Gorilla_LeafRip"}));
        EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "kingkong_item_surprise.png"), 3);
        // Read at the frame of the surprise step, while three surprise sprites still lie over the
        // reel: the symbols beneath have already been changed, not at the end of the reveal.
        EXPECT_EQ(symbolAt(1, 0), c.kingkongFrom < 0 ? "kingkong_item_7.png" : "kingkong_item_wild.png")
            << "the last record at once";
        while (stepAt("level-up") < 0 && frame - reveal < 600) {
            run(1);
            const int since = frame - reveal;
            const int small = spriteCount(m_scene->getStopAnimLayer(), "kingkong_item_wild_anim_0.png");
            if (c.kingkongFrom > 0 && since == c.kingkongFrom + 1) {
                EXPECT_EQ(small, 3) << "the small animations";
            }
            // The small animations last 144 frames, so 2 frames after them the long one must have
            // become visible.
            if (c.kingkongFrom > 0 && since == c.kingkongFrom + 146) {
                ASSERT_EQ(m_scene->clipNode(1, false)->getChildrenCount(), 1u);
                EXPECT_GT(dynamic_cast<eng::Sprite*>(m_scene->clipNode(1, false)->getChildren()[0])->getOpacity(), 0);
            }
        }
        // Both values are stamps made by the watcher, so the difference is exact and needs no
        // tolerance.
        EXPECT_EQ(stepAt("level-up") - reveal, c.levelUp);
        EXPECT_EQ(m_scene->isKingkongReel(1), c.kingkongFrom > 0);
        m_scene->watchSteps(nullptr);
    }
}

// Waits for the spin's end in the log, then checks frame by frame that the tiles lift after the
// lines, that a rebuild leaves no copies behind, and that a spin without a win clears the layer.
TEST_F(KingkongTest, TheLinesComeInQuickSuccessionAndTheTilesLiftOnceTheyHaveAllBeenDrawn) {
    open();
    std::string lines;
    // Five lines with the same cells and different indexes, so that the drawing has a succession
    // to go through before the tiles may lift.
    for (int i = 0; i < 5; ++i) {
        lines += std::string(i ? "," : "") + R"({"win":100,"element":1,"lineIndex":)" + std::to_string(i + 1) +
                 R"(,"winLine":[0,0,0,0,0,0],"lineChoose":[1,1,1,0,0,0]})";
    }
    // Reel 2 shows a 1 in row 0, and that cell is chosen as well, but the wild matrix marks the
    // whole reel. Two lifted 1s instead of three therefore show that a Kingkong reel is left out
    // of the tile lift.
    const std::string board = "[[1,2],[1,4,5],[1,11,11,11],[4,5,6,7,8],[5,6,7,8,9,10],[6,7,8,9,10,1]]";
    const std::string record = spinRecord(
        board, R"("win":500,"total_win":500,"combinations":[)" + lines +
                   R"(],"choose":[[1,0],[1,0,0],[1,0,0,0],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]],)" +
                   R"("wild_matrix":[[0,0],[0,0,0],[1,1,1,1],[0,0,0,0,0],[0,0,0,0,0,0],[0,0,0,0,0,0]])");
    spinOn(spinAnswer(998000, record));
    while (!h.log().contains("onSlotsMachineStoped") && frame < 1200) run(1);
    EXPECT_EQ(vibrations(), (std::vector<std::string>{"Gorilla_BranchMatch"}));
    // The lift comes 0.65 s after the first line, which is 39 frames at 60 a second: 38 frames
    // still show none, and the next one shows them.
    run(38);
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "kingkong_item_1.png"), 0) << "the lines are still drawn";
    run(1);
    EXPECT_EQ(vibrations(), (std::vector<std::string>{"Gorilla_BranchMatch", "Gorilla_TileElevation_Loop"}))
        << "the tiles 0.65 s after the first line";
    // Reels 0 and 1 lift their tiles; Kingkong reel 2 sways its long animation instead, all hidden.
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "kingkong_item_1.png"), 2);
    EXPECT_EQ(spriteCount(m_scene->clipNode(2, false), "kingkong_item_long_wild_anim_0.png"), 1);
    // All four cells are hidden, not just the chosen one, because the long animation stands in for
    // the whole reel.
    for (int row = 0; row < 4; ++row) EXPECT_FALSE(cellShown(2, row));
    // The lifted copy in the animation layer replaces the cell, which is hidden so that the symbol
    // is not seen twice.
    EXPECT_FALSE(cellShown(0, 0));
    // Built anew every 2 s.
    run(120);
    // Still 2 after a rebuild and not 4: the earlier sprites are removed before new ones are
    // added.
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "kingkong_item_1.png"), 2);

    // A spin without a combination draws nothing.
    h.log().clear();
    h.frames(60);
    spinOn(spinAnswer(995500, spinRecord("[[1,2],[3,4,5],[6,7,8,9],[4,5,6,7,8],[5,6,7,8,9,10],[6,7,8,9,10,1]]")));
    // The bound of 900 frames keeps a missing log line from hanging the test; the check after the
    // loop then reports it.
    for (int n = 0; n < 900 && !h.log().contains("combination size=0, showChosse return"); ++n) h.frames(1);
    EXPECT_TRUE(h.log().contains("combination size=0, showChosse return"));
    // An empty layer also shows that nothing of the previous win's tiles is left over.
    EXPECT_TRUE(h.findAll<eng::Sprite>(m_scene->getAnimLayer()).empty());
    m_scene->watchSteps(nullptr);
}

// Samples the opacities of the title's three pictures in the middle of their turns, then stops the
// blink and checks that none comes back.
TEST_F(KingkongTest, EachTitleShowsItsThreePicturesInTurnAndFadesOutWhenStopped) {
    KingkongSlotsScene* scene = open();
    KingkongTitleLayer* title = scene->getNormalTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(scene->getFreeTitle()->getTitle()->getOpacity(), 0);
    // A time in seconds and the opacity each of the three pictures should have then, from 0 to
    // 255.
    struct Sample {
        float at;
        int title, font1, font2;
    };
    // Counted from the scene's set-up, two frames before the tests' first.
    const Sample samples[] = {{3.0f, 255, 0, 0}, {9.0f, 0, 255, 0}, {15.0f, 0, 0, 255}, {21.0f, 255, 0, 0}};
    // The start value stands for the two frames open() has already run.
    float now = 2.0f / 60;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Runs just the frames missing up to the sample: (3 - 2/60) x 60 = 178 for the first and
        // 360 for each later one. Rounding matters because a float product slightly under a whole
        // number would be cut to one frame less.
        h.frames(static_cast<int>(std::lround((s.at - now) * 60)));
        now = s.at;
        EXPECT_EQ(title->getTitle()->getOpacity(), s.title);
        EXPECT_EQ(title->getFont1()->getOpacity(), s.font1);
        EXPECT_EQ(title->getFont2()->getOpacity(), s.font2);
    }
    title->stopBlink();
    // Two seconds and one frame for the fade from the full opacity of the last sample.
    h.frames(121);
    EXPECT_EQ(title->getTitle()->getOpacity(), 0);
    h.frames(600);
    // Ten seconds is longer than the 6 s between two pictures, so a blink still running would
    // show. Opacities are not negative, so a sum of 0 means all three are 0.
    EXPECT_EQ(title->getTitle()->getOpacity() + title->getFont1()->getOpacity() + title->getFont2()->getOpacity(), 0);
    m_scene->watchSteps(nullptr);
}

// Goes the whole way round: the win on the normal board, the start button, the flip to the free
// board, a single free spin, the summary and the flip back.
TEST_F(KingkongTest, FreeSpinsTurnTheBoardOverToItsMirrorAndTheWayBackShowsTheHistorysBoard) {
    open();
    // Symbol 12 is the scatter; the three of them stand exactly where the marks have a one: reel 0
    // row 1, reel 2 row 2 and reel 4 row 3.
    const std::string won = "[[1,12],[3,4,5],[6,7,12,9],[4,5,6,7,8],[5,6,7,12,9,10],[6,7,8,9,10,1]]";
    const std::string marks = "[[0,1],[0,0,0],[0,0,1,0],[0,0,0,0,0],[0,0,0,1,0,0],[0,0,0,0,0,0]]";
    spinOn(spinAnswer(997500,
                      spinRecord(won, std::string(R"("free_count":10,"win_free_count":10,"scatter_matrix":)") + marks +
                                          R"(,"scatter_choose":)" + marks),
                      R"("win_free":true,)"));
    ASSERT_GE(untilStopped(), 0);
    h.frames(1);
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
    h.frames(180);
    ASSERT_NE(m_scene->getFlipLayer(), nullptr);
    const std::vector<eng::Sprite*> number = spritesOf(m_scene->getFlipLayer(), "kingkong_free_num_10.png");
    ASSERT_EQ(number.size(), 1u) << h.sceneTree();
    EXPECT_EQ(number[0]->getPosition(), eng::Vec2(480, 465));
    ZQButton* start = h.find<ZQButton>(m_scene->getFlipLayer());
    ASSERT_NE(start, nullptr);

    // The touch: the free reel set at the turn's half, the far side's ids on it at its end.
    const std::string freeBoard = "[[1,2,3,4,5,6],[2,3,4,5,6,7],[3,4,5,6,7],[4,5,6,7],[5,6,7],[6,7]]";
    // Queued before the touch because the machine asks for its first free spin by itself. A
    // free_count of 0 makes that spin the last one, and the history it carries is the board the
    // normal reels must show afterwards.
    server.queue(spinPath(), testnet::Response::json(spinAnswer(
                                 997500, spinRecord(freeBoard, R"("free_count":0,"total_win":2500)"),
                                 R"("history":[{"matrix":)" + won + R"(,"scatter_choose":)" + marks + "}],")));
    vibrations().clear();
    h.touchDown(testing_support::Harness::centreOf(start));
    h.frames(1);
    EXPECT_EQ(vibrations(), (std::vector<std::string>{"ScreenFlip"}));
    // With the frame before, 59 frames into the turn: the normal set is still up. The next frame
    // completes the first second, where the sets change, and 60 more complete the turn.
    h.frames(58);
    EXPECT_FALSE(m_scene->isFreeBoard());
    h.frames(1);
    EXPECT_TRUE(m_scene->isFreeBoard());
    h.frames(60);
    // The free reels are compared with the ids the scene drew for the far side, not with fixed
    // symbols. The lengths must fit the free reels' own rows, as the two sets have their row
    // counts in opposite order.
    const std::vector<std::vector<int> > far = m_scene->getRandomColumns();
    ASSERT_EQ(far.size(), 6u);
    for (size_t reel = 0; reel < 6; ++reel) {
        ASSERT_EQ(far[reel].size(), static_cast<size_t>(m_scene->getFreeColumns()[reel]->getRows()));
        for (size_t row = 0; row < far[reel].size(); ++row)
            EXPECT_EQ(symbolAt(static_cast<int>(reel), static_cast<int>(row)),
                      "kingkong_item_" + std::to_string(far[reel][row]) + ".png");
    }
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    // The triggering spin is in the log already, so the free spin is looked for as one more than
    // the count at the end of the turn.
    const size_t asked = h.log().count("kingKong.spin?");
    h.frames(59);
    EXPECT_EQ(h.log().count("kingKong.spin?"), asked);
    h.frames(2);
    EXPECT_EQ(h.log().count("kingKong.spin?"), asked + 1) << "the first free spin a second on";

    // The last free spin: the summary, the flip back 4 s on and the history's board on the normal reels.
    ASSERT_TRUE(h.settle(10.0));
    // Everything logged from here on belongs to the way back, so the end of the flip and the
    // missing history message are looked for in that stretch alone.
    h.log().clear();
    eng::Audio::getInstance()->clearCalls();
    ASSERT_GE(until([this] { return played("sound/summary.mp3") > 0; }, 900), 0);
    // At least 4 s of summary, 240 frames, and then a flip of 2 s, counted as 119 frames to allow
    // for one at the edge.
    EXPECT_GE(until([this] { return h.log().contains("flip2NormalEnd"); }, 600), 240 + 119);
    EXPECT_FALSE(m_scene->isFreeBoard());
    // The free spin's board has 2 and 4 in these two cells, the history's board 12 and 7, so
    // scatter and 7 can only come from the history.
    EXPECT_EQ(symbolAt(0, 1), "kingkong_item_scatter.png");
    EXPECT_EQ(symbolAt(2, 1), "kingkong_item_7.png");
    EXPECT_EQ(h.log().count("the free spins end on no history record"), 0u);
    m_scene->watchSteps(nullptr);
}

// Hands the scene a stored record with three free spins left, without any spin played, and checks
// that board, music, title and first request all follow from it.
TEST_F(KingkongTest, AHistoryWithFreeSpinsLeftOpensOnTheFreeBoardAndSpinsASecondAfterTheEntrance) {
    SlotsSceneData data;
    SpinData record;
    record.matrix = {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}, {4, 5, 6, 7}, {5, 6, 7}, {6, 7}};
    record.freeCount = 3;
    record.totalWin = 1200;
    data.spinDatas = {record};
    // Staged with 0 frames run, unlike open(), so that the second before the first request is
    // counted from the entrance.
    m_scene = stageMachine<KingkongSlotsScene>(KingkongSlotsScene::scene(data, m_info), 0);
    ASSERT_NE(m_scene.get(), nullptr);
    EXPECT_TRUE(m_scene->isFreeBoard());
    EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/kingkong_free_bg.mp3")), 1);
    EXPECT_EQ(symbolAt(5, 1), "kingkong_item_7.png");
    // No time has passed yet, so the opacity could not tell the two titles apart; running actions
    // can.
    EXPECT_GT(m_scene->getFreeTitle()->getTitle()->getNumberOfRunningActions(), 0u) << "the free title blinks";
    EXPECT_EQ(m_scene->getNormalTitle()->getTitle()->getNumberOfRunningActions(), 0u);
    h.frames(59);
    EXPECT_EQ(h.log().count("kingKong.spin?"), 0u);
    h.frames(2);
    EXPECT_EQ(h.log().count("kingKong.spin?"), 1u) << "a free spin a second after the entrance";
}

// Opens the same table object twice. The first round closes it on its last page, so the second
// proves that opening goes back to page 0.
TEST_F(KingkongTest, ItsPayTableLaysItsPanelAndTitleAndLeafsThroughSixPages) {
    open();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        m_scene->onHelp();
        h.frames(1);
        EXPECT_EQ(table->getPageIndex(), 0);
        eng::Node* panel = h.findByResource(table->artPath("kingkong_paytable_bg.png"), table);
        ASSERT_NE(panel, nullptr) << h.sceneTree();
        EXPECT_EQ(panel->getPosition(), eng::Vec2(483, 357));
        eng::Node* title = h.findByResource(table->artPath("frame_title.png"), table);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPosition(), eng::Vec2(135, 575));
        EXPECT_EQ(h.findByResource(table->artPath("frame.png"), table), nullptr) << "no frame";
        // Five taps lead from page 0 to page 5, the last of six, where the right button must be
        // disabled.
        for (int tap = 0; tap < 5; ++tap) table->rightAction(nullptr);
        EXPECT_EQ(table->getPageIndex(), 5);
        EXPECT_FALSE(table->getRightButton()->isEnabled());
        table->backAction(nullptr);
    }
}

}  // namespace
