// What Japan changes on the template: its 3-4-5-4-3 board with the petals over it, the reels told to
// stop a tenth after each landing with plain stop sounds and a landing scatter played once, every
// winning cell lifted whole with its symbol animating over a plain copy, the flips into and out of
// free spins over its grid, and its pay table in the panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "JapanFixture.h"
#include "ArtFixtures.h"
#include "DemoPlay.h"
#include "art/FrameCache.h"
#include "base/Random.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"
#include "platform/PlatformAPI.h"
#include "widgets/SoundManager.h"
#include "ui/Particles.h"
#include "util/Singleton.h"
#include "widgets/ZQButton.h"

using namespace japan_test;

namespace {

// Drives a running Japan scene with prepared server answers and measures, frame by frame at 60 a
// second, what it shows, plays, logs and requests. An answer is queued before the spin that takes
// it; watchChain then records when each step of the win chain begins, and untilStep runs the scene
// up to one. A wait with until gives the frames it took, or -1 when the condition never held in
// the limit, so a test that has already run one frame adds one to it. Cases of one test share the
// server, the log and the settings, so each lets its scene settle before the next begins. The two
// helpers find a sprite by its frame name and give null when there is none, which lets waits poll
// them.
class JapanSlotsSceneTest : public JapanTest {
protected:
    // The sprite showing `frame` under `root` whose centre is nearest `at` within a pixel, or null.
    eng::Sprite* spriteAt(eng::Node* root, const std::string& frame, const eng::Vec2& at) {
        // Half the content size is the centre in the sprite's own space; taking it to world space
        // makes the match independent of the sprite's parent and anchor, so lifted copies and
        // board cells can be compared with the same point.
        for (eng::Sprite* s : spritesOf(root, frame)) {
            const eng::Vec2 p =
                s->convertToWorldSpace(eng::Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2));
            // Both axes allow less than one pixel, since world positions come out of float
            // transforms and an exact comparison could miss a sprite standing where it belongs.
            if (std::fabs(p.x - at.x) < 1.0f && std::fabs(p.y - at.y) < 1.0f) return s;
        }
        return nullptr;
    }
    eng::Sprite* flipPicture(const std::string& frame) {
        if (!m_scene->getFlipLayer()) return nullptr;
        const std::vector<eng::Sprite*> found = spritesOf(m_scene->getFlipLayer(), frame);
        return found.empty() ? nullptr : found.front();
    }
};

// Checks the layout as opened from a recorded history, then builds a second scene that has not
// been entered, because the order of petals and loading cover can only be seen while the cover is
// still there.
TEST_F(JapanSlotsSceneTest, ItsBoardStandsOnItsFiveReelsUnderThePetals) {
    openOn(historyRecords("machines/japan/history_japan_ok.json"));
    const std::vector<int> rows = {3, 4, 5, 4, 3};
    ASSERT_EQ(m_scene->getColumns().size(), 5u);
    for (size_t reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        SlotsColumn* column = m_scene->getColumns()[reel];
        // Columns stand 177 apart from 125, so reel 4 is at 125 + 4 x 177 = 833; all share the
        // height 360 whatever their number of rows.
        EXPECT_EQ(column->getPosition(), eng::Vec2(125 + 177 * static_cast<float>(reel), 360));
    }
    // Each cell background 5 px above its cell, bottom row first, reel by reel.
    const std::vector<eng::Sprite*>& backgrounds = m_scene->getItemBgs();
    // 3 + 4 + 5 + 4 + 3 = 19 cells in one flat list, so a cell's index is the row plus the sizes
    // of all the reels before its own.
    ASSERT_EQ(backgrounds.size(), 19u);
    // The heights fit rows 100 apart about the column's 360: three rows begin at 260 and five end
    // at 560, and the 5 px offset makes these 265 and 565.
    EXPECT_EQ(backgrounds[0]->getPosition(), eng::Vec2(125, 265));
    // Skipping reel 0's three cells and reel 1's four, then four rows up, gives index 11; x is 125
    // + 2 x 177 = 479.
    EXPECT_EQ(backgrounds[3 + 4 + 4]->getPosition(), eng::Vec2(479, 565)) << "reel 2's top row";
    EXPECT_EQ(symbolAt(2, 4), "japan_item_4.png") << "the history's board";

    eng::Particles* petals = m_scene->getPetals();
    ASSERT_NE(petals, nullptr);
    // Over the board, its effects, the pay table and the bottom bar: the scene's last child once the
    // entrance has taken the loading cover away.
    EXPECT_EQ(m_scene->getChildren().back(), petals);
    const eng::RefPtr<JapanSlotsScene> built(JapanSlotsScene::create(SlotsSceneData(), japan));
    ASSERT_TRUE(built);
    EXPECT_LT(built->getPetals()->getZOrder(), built->getChildren().back()->getZOrder()) << "under the cover";
    EXPECT_EQ(petals->getPosition(), eng::Vec2(480, 640));
    EXPECT_EQ(petals->getTextureFile(), art("sakura.png"));
}

// Follows two full spins to show that landing scatters change neither the rhythm nor the stop
// sounds, then presses stop in the middle of a third. The timing is relative: a reel is told to
// stop only after the one before has reported its landing, so a slower landing moves all the later
// ones.
TEST_F(JapanSlotsSceneTest, EachReelIsToldToStopATenthAfterTheOneBeforeReportsScattersOrNot) {
    struct Case {
        const char* name;
        const char* board;
        const char* scatters;
        int scatterCells;
    };
    // Boards and matrices are lists of reels, each bottom row first. The second case marks cell
    // (0,0) and cell (1,1), just where its board holds the id 13.
    const Case cases[] = {
        {"no scatter", kBoard, "[[0,0,0],[0,0,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0]]", 0},
        {"scatters on reels 0 and 1", "[[13,2,3],[4,13,6,7],[8,1,2,3,4],[5,6,7,8],[1,2,3]]",
         "[[1,0,0],[0,1,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0]]", 2},
    };
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinOn(answerOf(record(c.board, std::string(R"("scatter_matrix":)") + c.scatters)));
        // Keeps the highest number of sprites seen at once on the animation's first frame, so a
        // start is noticed even though that frame is soon replaced.
        int playing = 0;
        const Stops stops = followStops([&](int) {
            playing = std::max(playing, spriteCount(m_scene->getStopAnimLayer(), "japan_item_scatter_anim_0.png"));
        });
        EXPECT_EQ(stops.told[0], 30) << "half a second after the answer";
        for (size_t i = 1; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stops.told[i] - stops.landed[i - 1], 6) << "a tenth after the reel before reported";
        }
        // Two scatters still give a maximum of 1: the first frame lasts 0.1 s, or 6 frames, and
        // reel 1 is only told to stop 6 frames after reel 0 landed, so the two never show it
        // together. A 2 here would mean both had started on one landing.
        EXPECT_EQ(playing, std::min(c.scatterCells, 1)) << "each on its own reel's landing";
        EXPECT_EQ(played("sound/reel_sound/reel_stop.mp3"), 5);
        EXPECT_EQ(playedPrefix("sound/reel_sound/reel_special_stop_"), 0);
        if (c.scatterCells > 0) {
            // The 30 frames of 0.1 s once, over the shown cell.
            EXPECT_TRUE(cellShown(0, 0));
            eng::Node* layer = m_scene->getStopAnimLayer();
            // 30 frames of 0.1 s are 3 s, or 180 game frames, so 400 is ample; an animation that
            // looped would never leave the layer empty and the wait would give -1.
            EXPECT_GE(until([&] { return h.findAll<eng::Sprite>(layer).empty(); }, 400), 0);
        }
        frame(200);
    }

    // Stop after reels 0 and 1 have landed: the other three at once, and no landing tells more.
    spinOn(answerOf(record(kBoard)));
    // Reels land in order, so once reel 1 stands reel 0 does too, and the stop press meets two
    // landed reels and three that still have to land.
    ASSERT_GE(until([&] { return m_scene->getColumns()[1]->isStoped(); }, 300), 0);
    m_scene->onStop();
    EXPECT_TRUE(m_scene->isStopPressed());
    // No frame runs between the press and this check, so the reels must leave their rolling state
    // within onStop itself.
    for (size_t i = 2; i < 5; ++i) EXPECT_FALSE(m_scene->getColumns()[i]->isRolling()) << i;
    h.log().clear();
    ASSERT_GE(untilStopped(), 0);
    EXPECT_EQ(played("sound/reel_sound/reel_stop.mp3"), 5);
    frame(300);
    spinOn(answerOf(record(kBoard)));
    EXPECT_FALSE(m_scene->isStopPressed()) << "the next spin clears it";
}

// Calls the button's handler while the reels turn on a known answer. With a single record they
// must leave their rolling state within the call; with two records they must go on rolling. The
// answer has to be in before the press, which is why each case settles the network first.
TEST_F(JapanSlotsSceneTest, TheAutoSpinButtonLandsTheReelsAtOnceOnlyAfterAnAnswerOfOneRecord) {
    struct Case {
        const char* name;
        std::string records;
        bool atOnce;
    };
    const Case cases[] = {
        {"one record", record(kBoard), true},
        {"two records", record(kBoard) + "," + record(kBoard), false},
    };
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This first auto-spin uses up the fixture's own answer, so that the one queued next is
        // sure to be taken by the spin under test.
        m_scene->onStartAutoSpin();
        ASSERT_TRUE(h.settle(10.0));
        server.queue(kSpinPath, testnet::Response::json(answerOf(c.records)));
        h.frames(1);
        // The spin above went with the fixture's answer; the next one takes this answer.
        m_scene->onStopAutoSpin();
        // The first spin has to land and its display has to run out before auto-spin starts again,
        // or the second start would meet a spin still in progress.
        ASSERT_GE(untilStopped(), 0);
        h.log().clear();
        frame(300);
        m_scene->onStartAutoSpin();
        ASSERT_TRUE(h.settle(10.0));
        frame(2);
        m_scene->onAutoSpin();
        // True if even one reel still rolls, so the case of one record demands that all five have
        // stopped, read before another frame can run.
        bool rolling = false;
        for (SlotsColumn* reel : m_scene->getColumns()) rolling = rolling || reel->isRolling();
        EXPECT_EQ(rolling, !c.atOnce);
        // Auto-spin is ended before the reels finish, otherwise the scene would go on to a further
        // spin and disturb the next case.
        m_scene->onStopAutoSpin();
        ASSERT_GE(untilStopped(), 0);
        frame(400);
    }
}

// Three spins show the three ways the win display can go: a paying win that is rebuilt on a
// 120-frame cycle, a win without combinations that lifts nothing, and a combination worth 0 that
// is lifted once and left standing.
TEST_F(JapanSlotsSceneTest, EveryWinningCellIsLiftedWholeAndBuiltAgainEveryTwoSecondsUntilTheNextSpin) {
    openOn();
    // A geisha (its own loop) at reel 0's top and three 5s; the ways win marks the four.
    spinOn(answerOf(record("[[10,2,3],[5,4,6,7],[8,5,2,3,4],[5,6,7,8],[1,2,3]]",
                           R"("win":500,"total_win":500,"combinations":[{"win":500,"element":5,"lineIndex":1,"winLine":[0,0,1,0,0],"lineChoose":[1,1,1,1,0]}],"choose":[[1,0,0],[1,0,0,0],[0,1,0,0,0],[1,0,0,0],[0,0,0]])")));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    // The step is reported first and the lift is looked at one frame later; this frame counts in
    // all the timings below.
    frame();
    const eng::Vec2 geishaCell = m_scene->cellPosition(0, 0);
    // The plain copy stands 2 px above the cell's own position, hence the offset in the search;
    // without it the one-pixel tolerance would miss the copy.
    eng::Sprite* copy = spriteAt(m_scene->getAnimLayer(), "japan_item_10.png", geishaCell + eng::Vec2(0, 2));
    ASSERT_NE(copy, nullptr) << h.sceneTree();
    EXPECT_EQ(copy->getParent(), m_scene->getAnimLayer());
    EXPECT_EQ(copy->getZOrder(), 0) << "beneath the dark pieces";
    EXPECT_EQ(effects("japan_item_geisha_anim_"), 1);
    EXPECT_FALSE(cellShown(0, 0));
    EXPECT_FALSE(cellShown(2, 1));
    EXPECT_TRUE(cellShown(2, 0));
    // Each lifted cell: a dark cover, a swaying shadow and the holder's background.
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png"), 4 * 3);
    // The geisha's 47 frames take 2 s: about half of them a second on, when the buttons come back.
    eng::RefPtr<eng::Sprite> first;
    // The strong reference keeps this sprite alive after the layer drops it, so that its parent
    // can still be read once the cell has been built again. Only one sprite matches, as the effect
    // count above has shown.
    for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
        if (s->getResourceName().rfind("japan_item_geisha_anim_", 0) == 0) first = s;
    ASSERT_TRUE(first);
    // 59 frames here and the one run after the step make 60, one second.
    EXPECT_EQ(until([&] { return spinUnlocked(); }, 120), 59);
    // std::stoi reads the digits after the prefix and stops at the file ending. Half of the two
    // seconds is half of 47 pictures, about 23, with one either way for rounding.
    EXPECT_NEAR(std::stoi(first->getResourceName().substr(std::string("japan_item_geisha_anim_").size())), 23, 1);
    // 1 + 59 + 61 = 121 frames since the step, just past the rebuild at 120. The old sprite must
    // have no parent and exactly one new one must run, so rebuilding replaces the lift and does
    // not pile up.
    frame(61);
    EXPECT_EQ(first->getParent(), nullptr) << "built again 120 frames after the first";
    EXPECT_EQ(effects("japan_item_geisha_anim_"), 1);
    EXPECT_FALSE(m_scene->isLineAnimating());

    // No combination: the log says so and nothing is lifted.
    h.log().clear();
    // The answer pays and marks a cell, but has no combinations. The marked cell alone must not be
    // enough to lift anything, and the buttons must still come back.
    spinOn(answerOf(record(kBoard, R"("win":500,"total_win":500,"choose":[[1,0,0],[0,0,0,0],[0,0,0,0,0],[0,0,0,0],[0,0,0]])")));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame();
    EXPECT_TRUE(h.log().contains("combination size=0, showChosse return"));
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png"), 0);
    ASSERT_GE(until([&] { return spinUnlocked(); }, 120), 0);

    // A win below 1: the buttons after 30 frames, the cells lifted once and not built again.
    spinOn(answerOf(record("[[10,2,3],[5,4,6,7],[8,5,2,3,4],[5,6,7,8],[1,2,3]]",
                           R"("combinations":[{"win":0,"element":5,"lineIndex":1,"winLine":[0,0,1,0,0],"lineChoose":[1,1,1,1,0]}],"choose":[[0,0,0],[1,0,0,0],[0,1,0,0,0],[1,0,0,0],[0,0,0]])")));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame();
    // Three cells of three backgrounds each: the lift follows the three cells marked in "choose",
    // although "lineChoose" names four reels.
    const std::vector<eng::Sprite*> lifted = spritesOf(m_scene->getAnimLayer(), "japan_item_bg.png");
    EXPECT_EQ(lifted.size(), 3u * 3);
    EXPECT_EQ(until([&] { return spinUnlocked(); }, 120), 29) << "30 frames after the win display";
    frame(200);
    // Compares the sprite pointers and not just their number, since a rebuild would leave the same
    // nine backgrounds but as new objects.
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "japan_item_bg.png"), lifted) << "lifted once, never built again";
}

// Measures both pauses of an auto-spin win from the same start, the "lines" step: the lift is gone
// at 120 frames and the next request is made at 240. The answer is queued and the chain watched
// before auto-spin starts, because the first spin goes out at once.
TEST_F(JapanSlotsSceneTest, InAutoSpinTheLiftGoesAfterTwoSecondsAndTheNextSpinTwoSecondsLater) {
    openOn();
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(
                                "[[5,2,3],[5,4,6,7],[8,5,2,3,4],[1,6,7,8],[1,2,3]]",
                                R"("win":500,"total_win":500,"combinations":[{"win":500,"element":5,"lineIndex":1,"winLine":[0,0,1,0,0],"lineChoose":[1,1,1,0,0]}],"choose":[[1,0,0],[1,0,0,0],[0,1,0,0,0],[0,0,0,0],[0,0,0]])"))));
    watchChain();
    m_scene->onStartAutoSpin();
    ASSERT_TRUE(h.settle(10.0));
    ASSERT_TRUE(untilStep("lines"));
    // Taken after the first spin was answered, so the later comparison counts just the spin that
    // auto-spin makes by itself.
    const size_t spins = server.requestsTo(kSpinPath).size();
    frame();
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png"), 3 * 3);
    const int gone = until([&] { return spriteCount(m_scene->getAnimLayer(), "japan_item_bg.png") == 0; }, 300);
    EXPECT_EQ(gone + 1, 120) << "the lift goes after 2 s";
    int next = -1;
    // The request is looked for before each frame is run, so f is the number of frames since the
    // lift went. With gone at 119, a request seen at f = 120 gives 119 + 1 + 120 = 240.
    for (int f = 0; f < 300 && next < 0; ++f) {
        if (m_scene->getSpinAPI()) next = gone + 1 + f;
        h.frames(1);
    }
    EXPECT_EQ(next, 240) << "the next spin 2 s later";
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), spins + 1);
    m_scene->onStopAutoSpin();
}

// Tells apart two kinds of missing pools: a history without them shows four zeros on visible
// signs, while a scene handed an empty JackpotPool hides the signs. 1500.7 must read 1,500, so
// fractions are cut off before the thousands are grouped.
TEST_F(JapanSlotsSceneTest, TheOpeningPoolsShowTruncatedInTheCornersAndNoPoolsHideThem) {
    struct Case {
        const char* name;
        std::string pools;  // the history's "jackpot"; empty: none
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"the history's pools", R"({"mini_pool":1500.7,"minor_pool":8000,"max_pool":50000,"grand_pool":250000})",
         {"1,500", "8,000", "50,000", "250,000"}},
        {"an ok history without pools", "", {"0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is queued before the loading scene opens, since loading asks for it; an
        // empty pools string leaves the "jackpot" field out of the answer altogether.
        server.queue(MachineServer::historyPath("japan"),
                     testnet::Response::json(testing_support::spinAnswer(
                         1000000, record(kBoard), c.pools.empty() ? "" : R"("jackpot":)" + c.pools + ",")));
        m_scene = testing_support::openFromLoading<JapanSlotsScene>(h, JapanLoadingScene::scene(japan));
        ASSERT_TRUE(m_scene) << h.sceneTree();
        EXPECT_EQ(labels(), c.shown);
        EXPECT_TRUE(signsShown());
        struct Place {
            size_t sign;
            const char* frame;
            eng::Vec2 at;
        };
        // The order of the signs is mini, minor, max, grand, the same as that of the labels. The
        // places mirror each other: 865 and 95 are both 385 from the middle at 480.
        for (const Place& p : {Place{0, "japan_jackpot_mini.png", eng::Vec2(865, 165)},
                               Place{1, "japan_jackpot_minor.png", eng::Vec2(95, 165)},
                               Place{2, "japan_jackpot_max.png", eng::Vec2(865, 575)},
                               Place{3, "japan_jackpot_grand.png", eng::Vec2(95, 575)}}) {
            eng::Sprite* sign = m_scene->getPoolSigns()[p.sign].get();
            EXPECT_EQ(sign->getResourceName(), p.frame);
            EXPECT_EQ(sign->getPosition(), p.at);
            EXPECT_EQ(sign->getParent(), m_scene->getSlotsLayer());
            const eng::Size size = sign->getContentSize();
            EXPECT_EQ(m_scene->getPoolLabels()[p.sign]->getParent(), sign);
            // Labels are children of their sign, so the position is in the sign's own space and
            // starts from half its size, 17 px lower; moving or hiding a sign takes its label
            // along.
            EXPECT_EQ(m_scene->getPoolLabels()[p.sign]->getPosition(),
                      eng::Vec2(size.width / 2, size.height / 2 - 17));
        }
    }
    // Handed over without pools (the double-up holder kept none): the signs hide.
    openOn({}, JackpotPool());
    EXPECT_FALSE(m_scene->getPoolSigns()[0]->isVisible());
    EXPECT_FALSE(signsShown());
}

// Holds the pool request open to look at the scene while it waits, then lets the answer go and
// checks the result. Shown signs turn to dashes and lock the buttons; hidden ones ask silently and
// appear if the answer is good. The last part shows that a newer bet choice replaces an unanswered
// one.
TEST_F(JapanSlotsSceneTest, ABetChoiceAsksItsPoolsAndOnlyShownSignsWaitUnderDashes) {
    struct Case {
        const char* name;
        bool shown;
        testnet::Response answer;
        std::vector<std::string> labels;  // empty: the signs hidden; "error": the connection error
        bool signs;
    };
    const std::string pools = R"({"status":"ok","jackpot":{"mini_pool":1600,"minor_pool":8100,"max_pool":51000,"grand_pool":260000}})";
    const std::vector<std::string> newPools = {"1,600", "8,100", "51,000", "260,000"};
    const std::vector<Case> cases = {
        {"shown, ok", true, testnet::Response::json(pools), newPools, true},
        {"hidden, ok", false, testnet::Response::json(pools), newPools, true},
        {"shown, error", true, testnet::Response::json(R"({"status":"error"})"), {}, false},
        {"shown, maintance", true, testnet::Response::json(R"({"status":"maintance","maintance_time":60})"), {}, false},
        {"shown, not JSON", true, testnet::Response::html("<html>busy</html>"), {"error"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({}, c.shown ? openingPools() : JackpotPool());
        ASSERT_EQ(signsShown(), c.shown);
        // Requests add up over the cases of the loop, so each one waits for a single request more
        // than it found.
        const size_t before = server.requestsTo(kPoolPath).size();
        testnet::Mode held;
        // A held path takes the request but gives no answer until release, which keeps the waiting
        // state on screen for as long as the checks need.
        held.hold = true;
        server.loopback().setMode(kPoolPath, held);
        server.queue(kPoolPath, c.answer);
        chooseRow(1);
        ASSERT_TRUE(poolRequests(before + 1));
        const testnet::Request sent = server.requestsTo(kPoolPath).back();
        EXPECT_EQ(sent.rawQuery, "uid=100001&token=tok1&bet=50");
        EXPECT_TRUE(h.log().contains("GetJackPot api -> "));
        EXPECT_FALSE(h.log().contains("tok1")) << "the token stays out of the log";
        if (c.shown) {
            // Each sign flashes: a copy drawn additively over it, growing while it fades.
            for (const auto& sign : m_scene->getPoolSigns())
                EXPECT_EQ(spriteCount(m_scene->getSlotsLayer(), sign->getResourceName()), 2) << sign->getResourceName();
            h.frames(30);
            EXPECT_EQ(labels(), (std::vector<std::string>{"--", "--", "--", "--"}));
            EXPECT_TRUE(buttonsLocked());
        } else {
            h.frames(30);
            EXPECT_EQ(labels(), (std::vector<std::string>{"0", "0", "0", "0"})) << "no dashes";
            EXPECT_FALSE(buttonsLocked()) << "never locked";
        }
        // The release has to come before settling, because a held request would never finish; the
        // modes are reset afterwards so that the next case opens normally.
        server.loopback().release();
        ASSERT_TRUE(h.settle(10.0));
        h.frames(2);
        server.loopback().resetModes();
        auto* error = h.find<ConnectionErrorDialog>();
        if (!c.labels.empty() && c.labels[0] == "error") {
            EXPECT_NE(error, nullptr) << h.sceneTree();
            // The dialog is dismissed and given time to go, and the remaining checks are passed
            // over, as they describe answers that could be read.
            error->okAction(nullptr);
            h.frames(60);
            continue;
        }
        EXPECT_EQ(error, nullptr);
        EXPECT_TRUE(h.log().contains("hello"));
        EXPECT_EQ(signsShown(), c.signs);
        if (c.signs) {
            EXPECT_EQ(labels(), c.labels);
        }
        EXPECT_FALSE(buttonsLocked());
        EXPECT_EQ(m_scene->spinState().bet, 50);
    }

    // Hidden, two choices with the first held: the first is cancelled, the second's pools show.
    openOn({}, JackpotPool());
    testnet::Mode held;
    held.hold = true;
    server.loopback().setMode(kPoolPath, held);
    // The answer repeats the bet as its mini pool, so the label tells whose answer was used: 100
    // belongs to the second choice, while 50 would be the first.
    server.loopback().on("GET", kPoolPath, [](const testnet::Request& r) {
        const std::string bet = r.queryValue("bet");
        return testnet::Response::json(R"({"status":"ok","jackpot":{"mini_pool":)" + bet +
                                       R"(,"minor_pool":1,"max_pool":2,"grand_pool":3}})");
    });
    const size_t before = server.requestsTo(kPoolPath).size();
    // Earlier cases logged the same word, so the log is emptied to let the count below cover these
    // two requests alone.
    h.log().clear();
    chooseRow(1);
    ASSERT_TRUE(poolRequests(before + 1));
    chooseRow(2);
    ASSERT_TRUE(poolRequests(before + 2));
    server.loopback().release();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    server.loopback().resetModes();
    EXPECT_EQ(h.log().count("hello"), 1u) << "the first never reaches the scene";
    EXPECT_EQ(labels(), (std::vector<std::string>{"100", "1", "2", "3"}));
    EXPECT_TRUE(signsShown());
}

// Runs the chain up to the jackpot step for each kind of award and for records that name none.
// Without an award the chain moves on in the same frame; with one it stays until the collect
// button is tapped. The type must match in capitals, and with several records only the last one
// decides.
TEST_F(JapanSlotsSceneTest, TheJackpotStepCountsThePoolsAndOpensTheAwardOfThePoolTheLastRecordNames) {
    struct Case {
        const char* name;
        std::string records;
        int kind;  // 0: no overlay
        size_t sign;
        std::string amount;
        int countFrames;
        std::string amountValue;
    };
    const std::string plain = record(kBoard);
    // Kind and sign differ for the upper pools: GRAND is kind 3 on sign 3, but MAX is kind 4 on
    // sign 2. Count frames are (kind x 1.5 + 2) x 60, so MINI takes 3.5 s or 210 frames and MAX 8
    // s or 480. An award given as text counts as 0 yet still opens its overlay.
    const Case cases[] = {
        {"MINI", record(kBoard, R"("jackpot_type":"MINI","jackpot_win":1500)"), 1, 0, "$ 1,500", 210, "1500"},
        {"MINOR", record(kBoard, R"("jackpot_type":"MINOR","jackpot_win":8000)"), 2, 1, "$ 8,000", 300, "8000"},
        {"GRAND", record(kBoard, R"("jackpot_type":"GRAND","jackpot_win":250000)"), 3, 3, "$ 250,000", 390, "250000"},
        {"MAX of 3,000,000,000", record(kBoard, R"("jackpot_type":"MAX","jackpot_win":3000000000)"), 4, 2,
         "$ 3,000,000,000", 480, "3000000000"},
        {"an award in words", record(kBoard, R"("jackpot_type":"MINI","jackpot_win":"x")"), 1, 0, "$ 0", 210, "0"},
        {"the last of two records", record(kBoard, R"("jackpot_type":"GRAND","jackpot_win":9)") + "," +
                                        record(kBoard, R"("jackpot_type":"MINI","jackpot_win":1500)"),
         1, 0, "$ 1,500", 210, "1500"},
        {"no type", plain, 0, 0, "", 0, "0"},
        {"lower case", record(kBoard, R"("jackpot_type":"mini","jackpot_win":1500)"), 0, 0, "", 0, "0"},
        {"another word", record(kBoard, R"("jackpot_type":"JACKPOT","jackpot_win":1500)"), 0, 0, "", 0, "0"},
    };
    // Each pool is 1,800 above its opening value, so a twentieth of the way is 90 for all four and
    // the labels below can be worked out by eye.
    const std::string grown = R"({"mini_pool":3300,"minor_pool":9800,"max_pool":51800,"grand_pool":251800})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(c.records, grown));
        watchChain();
        ASSERT_TRUE(untilStep("jackpot"));
        EXPECT_EQ(labels(), (std::vector<std::string>{"1,500", "8,000", "50,000", "250,000"}))
            << "the panel waits for the step";
        // 90 frames on the won pool's label stands at its value, the others a twentieth of the way.
        frame(90);
        // After 90 frames mini reads 1,500 + 90 = 1,590 and grand 250,000 + 90 = 250,090, unless
        // that pool was won, in which case it already stands at 3,300 or 251,800.
        const std::vector<std::string> early = labels();
        EXPECT_EQ(early[0], c.kind && c.sign == 0 ? "3,300" : "1,590");
        EXPECT_EQ(early[3], c.kind && c.sign == 3 ? "251,800" : "250,090");
        // stepAt gives -1 for a step not reached. Equal values for the two steps mean that no
        // frame passed between them.
        EXPECT_EQ(stepAt("level-up"), c.kind ? -1 : stepAt("jackpot")) << "without an award at once";
        if (!c.kind) {
            EXPECT_EQ(played(art("sound/japan_jackpot.mp3")), 0);
            EXPECT_EQ(h.find<CollectionJackPotWinLayer>(), nullptr);
            continue;
        }
        EXPECT_EQ(played(art("sound/japan_jackpot.mp3")), 1);
        // The 90 frames run above and these 60 make the 150 frames between the step and the
        // overlay.
        EXPECT_EQ(until([&] { return h.find<CollectionJackPotWinLayer>() != nullptr; }, 120), 60)
            << "the overlay 150 frames after the step";
        CollectionJackPotWinLayer* overlay = h.find<CollectionJackPotWinLayer>();
        ASSERT_NE(overlay, nullptr);
        static const char* const kTitles[] = {"", "jackpot_mini.png", "jackpot_minor.png", "jackpot_grand.png",
                                              "jackpot_max.png"};
        EXPECT_EQ(overlay->getTitle()->getResourceName(), kTitles[c.kind]) << "kind " << c.kind;
        // Counted over kind x 1.5 + 2 s (the overlay's coins step by the amount over that time less a
        // second), ending on the amount.
        const double amount = static_cast<double>(std::stoll(c.amountValue));
        // For MINI this is 1500 / ((3.5 - 1) x 60) = 10 a frame.
        EXPECT_DOUBLE_EQ(overlay->getStep(), amount / ((c.countFrames / 60.0 - 1.0) * 60.0));
        // The longest count is 480 frames, so 600 covers every kind.
        EXPECT_GE(until([&] { return overlay->getAmountLabel()->getString() == c.amount; }, 600), 0);
        EXPECT_EQ(stepAt("level-up"), -1) << "the chain waits for the collect button";
        h.tap(overlay->getCollectButton());
        EXPECT_TRUE(untilStep("level-up", 120));
        frame(200);
    }
}

// Follows the pools from the scene into the double-up data and back into a newly staged scene.
// What the player sees must be the handed values, with the win from the scene data in the bottom
// bar and no new request to the server.
TEST_F(JapanSlotsSceneTest, ThePoolsGoThroughTheDoubleUpGameAndComeBackWithoutARequest) {
    // 16777217 is 2 to the 24th plus 1, the first whole number a float cannot hold; a float
    // anywhere on the way would turn it into 16,777,216. The 1500.7 shows that the fraction is
    // kept in the data and cut only in the label.
    openOn({}, JackpotPool({1500.7, 8000, 50000, 16777217}));
    const size_t asked = server.requestsTo(kPoolPath).size();
    // The data centre is a singleton that outlives the test, so it is reset here against what
    // earlier tests left and again at the end for the later ones.
    Singleton<DoubleDataCenter>::getInstance()->resetForTest();
    m_scene->onDouble();
    EXPECT_EQ(Singleton<DoubleDataCenter>::getInstance()->pools,
              (std::vector<double>{1500.7, 8000, 50000, 16777217}));
    h.frames(60);
    SlotsSceneData data;
    data.refreshWin = 5000;
    m_scene = stageMachine<JapanSlotsScene>(MachineTable::afterDouble(16, data, japan), 60);
    ASSERT_TRUE(m_scene) << h.sceneTree();
    EXPECT_EQ(labels(), (std::vector<std::string>{"1,500", "8,000", "50,000", "16,777,217"}));
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getString(), "$ 5,000");
    ASSERT_TRUE(h.settle(2.0));
    EXPECT_EQ(server.requestsTo(kPoolPath).size(), asked) << "no pool request on the way back";
    Singleton<DoubleDataCenter>::getInstance()->resetForTest();
}

// Leaves the scene with its pool request still held and checks that the late answer reaches
// nobody, that no transfer stays open and that the frame cache has let go of all the theme's
// atlases.
TEST_F(JapanSlotsSceneTest, LeavingCancelsTheSpinAndThePoolRequestsAndDropsItsEightAtlases) {
    const std::vector<std::string>& atlases = JapanTheme::get().atlases;
    ASSERT_EQ(atlases.size(), 8u);
    // Writes an atlas with one 4 x 4 frame under each name, before the scene opens, so that
    // loading really succeeds; otherwise the checks after leaving would hold without proving
    // anything.
    std::filesystem::create_directories(art(""));
    for (const std::string& atlas : atlases) {
        testing_support::art::AtlasFrame first;
        first.name = atlas + "_0.png";
        first.width = first.height = 4;
        ASSERT_TRUE(testing_support::art::writePlistAtlas(art(atlas + ".plist"), {first}));
    }
    openOn();
    eng::FrameCache* cache = eng::FrameCache::getInstance();
    for (const std::string& atlas : atlases) EXPECT_TRUE(cache->isFileLoaded(art(atlas + ".plist"))) << atlas;
    testnet::Mode held;
    held.hold = true;
    server.loopback().setMode(kPoolPath, held);
    server.loopback().setMode(kSpinPath, held);
    chooseRow(1);
    ASSERT_TRUE(poolRequests(1));
    ASSERT_GE(until([&] { return !buttonsLocked(); }, 10), -1);
    h.tap(m_scene->getBottomBar()->getSpinButton());
    h.log().clear();
    h.director().replaceScene(eng::Scene::create());
    h.frames(60);
    // Drops the test's own reference so the scene can be destroyed. It comes before the release on
    // purpose: the answers have to arrive when the scene is already gone.
    m_scene.reset();
    server.loopback().release();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    server.loopback().resetModes();
    EXPECT_FALSE(h.log().contains("hello"));
    EXPECT_EQ(ZQHTTPRequest::transfersInFlight(), 0);
    for (const std::string& atlas : atlases)
        EXPECT_FALSE(cache->isFileLoaded(art(atlas + ".plist"))) << atlas;
}

// Opens the same history twice, changing only the free spins left on its last record. With some
// left the scene takes the free backgrounds and music, shows the win so far and spins unasked;
// with none it shows $ 0 and waits for the player.
TEST_F(JapanSlotsSceneTest, AHistoryInFreeSpinsOpensInTheFreeLookAndPlaysOnASecondAfterTheEntrance) {
    struct Case {
        const char* name;
        int freeCount;
        const char* cellBackground;
    };
    // The free look first: a scene replacing another starts its music before the other's leaving stops it.
    for (const Case& c : {Case{"three free spins left", 3, "japan_item_bg_free.png"}, Case{"normal play", 0, "japan_item_bg.png"}}) {
        SCOPED_TRACE(c.name);
        std::vector<SpinData> history = historyRecords("machines/japan/history_japan_ok.json");
        // The last record describes the present state. The total of 1,200 is set in both cases, so
        // the $ 0 of normal play shows that it is left out on purpose and not for want of a value.
        history.back().freeCount = c.freeCount;
        history.back().totalWin = 1200;
        openOn(history);
        EXPECT_EQ(m_scene->getItemBgs().front()->getResourceName(), c.cellBackground);
        const bool free = c.freeCount > 0;
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), free ? 255 : 0);
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getString(), free ? "$ 1,200" : "$ 0");
        if (free) {
            EXPECT_TRUE(SoundManager::getInstance()->isMusicPlaying(art("sound/japan_free_bg").c_str()));
        }
        // In normal play the full 120 frames must pass without a request, twice the delay of the
        // free spin, so a late start would be caught too.
        const int spun = until([&] { return m_scene->getSpinAPI() != nullptr; }, 120);
        if (free) {
            EXPECT_NEAR(spun, 60, 1) << "the free spin a second after the entrance";
        } else {
            EXPECT_EQ(spun, -1);
        }
        h.frames(600);
    }
}

// Plays one whole series: the spin that wins it, the flip in, a free spin that wins more, the last
// one, the summary and the flip out. Each wait begins where the one before ended, so the order of
// the blocks is part of the timing.
TEST_F(JapanSlotsSceneTest, FreeSpinsAreEnteredAndLeftByTheCardFlipOverItsGrid) {
    openOn();
    // The three answers are taken in the order they are queued, one for each spin: the winning
    // spin, the free spin that adds five, and the last. All have to be ready at the start because
    // the free spins go out by themselves.
    server.queue(kSpinPath, "machines/japan/spin_japan_free.json");
    // A free spin that wins five more, then the last.
    server.queue(kSpinPath, testnet::Response::json(answerOf(
                                record("[[13,2,3],[4,5,6,7],[8,1,13,3,4],[5,6,7,8],[1,2,13]]",
                                       R"("free_count":5,"win_free_count":5,"scatter_matrix":[[1,0,0],[0,0,0,0],[0,0,1,0,0],[0,0,0,0],[0,0,1]],"scatter_choose":[[1,0,0],[0,0,0,0],[0,0,1,0,0],[0,0,0,0],[0,0,1]])"),
                                kPools, R"("win_more_free":true,)")));
    server.queue(kSpinPath, "machines/japan/spin_japan_free_last.json");
    watchChain();
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    // The marked scatters play once; 180 frames later the award.
    ASSERT_TRUE(untilStep("free spins", 600));
    frame();
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
    // Three sprites in the whole layer, one for each scatter, so this step does not lift the cells
    // as a line win does.
    EXPECT_EQ(h.findAll<eng::Sprite>(m_scene->getAnimLayer()).size(), 3u);
    EXPECT_FALSE(cellShown(2, 2)) << "the scatter plays over its hidden cell";
    const int awarded = until([&] { return flipPicture("japan_free_awarded.png") != nullptr; }, 300);
    EXPECT_EQ(awarded + 1, 180);
    EXPECT_EQ(played(art("sound/japan_enter_free_spin.mp3")), 1);
    EXPECT_EQ(flipPicture("japan_free_awarded.png")->getPosition(), eng::Vec2(480, 350));
    ASSERT_NE(flipPicture("japan_free_num_10.png"), nullptr);
    EXPECT_EQ(flipPicture("japan_free_num_10.png")->getPosition(), eng::Vec2(480, 480));

    // The touch: the half turn shows the free frame over a mirrored random board, which the reels
    // show until the free spin a second after the turn.
    h.frames(10);
    h.tap(h.find<ZQButton>(m_scene->getFlipLayer()));
    EXPECT_EQ(played("sound/speed_up.mp3"), 1);
    h.frames(61);
    eng::Sprite* far = flipPicture(art("frame_free.png"));
    ASSERT_NE(far, nullptr) << h.sceneTree();
    int mirrored = 0;
    // A negative x scale is the sign of mirroring; the comparison adds 1 for each such cell, and
    // 19 is the whole board.
    for (eng::Sprite* cell : spritesOf(m_scene->getFlipLayer(), "japan_item_bg_free.png")) mirrored += cell->getScaleX() < 0;
    EXPECT_EQ(mirrored, 19) << "a mirrored free cell background under each cell";
    ASSERT_GE(until([&] { return m_scene->spinState().status == StatusFreeSpin; }, 120), 0);
    const std::vector<std::vector<int> > board = m_scene->getRandomColumns();
    ASSERT_EQ(board.size(), 5u);
    for (size_t reel = 0; reel < 5; ++reel) {
        // Seen from the back the board's columns stand reversed.
        const std::vector<int>& column = board[4 - reel];
        for (size_t row = 0; row < column.size(); ++row)
            EXPECT_EQ(symbolAt(static_cast<int>(reel), static_cast<int>(row)),
                      "japan_item_" + std::to_string(column[row]) + ".png");
    }
    EXPECT_EQ(until([&] { return m_scene->getSpinAPI() != nullptr; }, 120), 60) << "a second on";

    // More free spins: their banner, then the win display 2 s on.
    ASSERT_GE(until([&] { return flipPicture("japan_more_free_awarded.png") != nullptr; }, 900), 0);
    EXPECT_EQ(flipPicture("japan_more_free_awarded.png")->getPosition(), eng::Vec2(480, 320));
    // Watching again starts the count of steps from the banner, so that the 120 below is the time
    // since it appeared and not since the first spin.
    watchChain();
    ASSERT_TRUE(untilStep("lines", 200));
    EXPECT_NEAR(stepAt("lines"), 120, 1);

    // Out: the summary counts the total in 2 s, the flip back 4 s after it shows.
    ASSERT_GE(until([&] { return flipPicture("ui/credits_won.png") != nullptr; }, 1800), 0);
    // The calls recorded so far are dropped, so the flip sound found below can only come from the
    // flip back.
    eng::Audio::getInstance()->clearCalls();
    const int counted = until([&] { return h.findByText("$ 12,345", m_scene->getFlipLayer()) != nullptr; }, 200);
    EXPECT_NEAR(counted, 120, 2) << "counted in 2 s";
    // The two waits are added because both are measured from the summary: about 120 frames of
    // counting and about 120 more until the sound.
    EXPECT_NEAR(counted + until([&] { return played("sound/speed_down.mp3") > 0; }, 200), 240, 1);
    ASSERT_GE(until([&] { return m_scene->spinState().status == StatusNormal; }, 300), 0);
    EXPECT_EQ(symbolAt(0, 0), "japan_item_scatter.png") << "the history's board";
    EXPECT_EQ(symbolAt(1, 0), "japan_item_4.png");
    frame(30);
    EXPECT_EQ(effects("japan_item_scatter_anim_"), 3) << "the scatters that won the series loop";
}

// A statistical check: it draws the board for the flip many times and counts the ids, so both a
// forbidden id and one that is hardly ever drawn would show up.
TEST_F(JapanSlotsSceneTest, TheRandomFreeBoardDrawsOnlyTheIdsOneToTen) {
    openOn();
    spinOn(answerOf(record(kBoard)));
    ASSERT_GE(untilStopped(), 0);
    // Slots 0 to 13 cover the ids of the board; anything outside that range is counted in slot 0,
    // so the sum below catches it as well and no index can run past the vector.
    std::vector<int> seen(14, 0);
    for (int draw = 0; draw < 1000; ++draw) {
        // The reference is given up at the end of each round, so a thousand snapshots do not pile
        // up in memory.
        eng::RefPtr<eng::Node> shot(m_scene->createShowFreeSpinSnapShot(eng::Color3B(255, 255, 255)));
        for (const std::vector<int>& column : m_scene->getRandomColumns())
            for (int id : column) ++seen[static_cast<size_t>(id >= 0 && id < 14 ? id : 0)];
    }
    EXPECT_EQ(seen[0] + seen[11] + seen[12] + seen[13], 0) << "no ninja, wild or scatter";
    // 1,000 boards of 19 cells are 19,000 draws, about 1,900 for each of ten ids. Asking for more
    // than 1,000 leaves wide room for chance.
    for (int id = 1; id <= 10; ++id) EXPECT_GT(seen[static_cast<size_t>(id)], 1000) << id;
}

// Checks where the panel and its parts stand and that its art takes the place of the usual frame.
// The buttons belong to the panel, so their positions are measured from its corner and move with
// it.
TEST_F(JapanSlotsSceneTest, ThePayTableLaysItsThreePagesOnItsPanelWithoutAFrame) {
    openOn();
    m_scene->onHelp();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    ASSERT_TRUE(table->isShown());
    const std::vector<eng::Sprite*> panels = spritesOf(table, PlatformAPI::getExtpath() + "japan/japan_paytable_bg.png");
    ASSERT_EQ(panels.size(), 1u);
    eng::Sprite* panel = panels.front();
    EXPECT_EQ(panel->getPosition(), eng::Vec2(480, 339));
    const float middle = panel->getContentSize().width / 2;
    EXPECT_EQ(table->getLeftButton()->getParent(), panel);
    EXPECT_EQ(table->getLeftButton()->getPosition(), eng::Vec2(middle - 200, 131));
    EXPECT_EQ(table->getRightButton()->getPosition(), eng::Vec2(middle + 200, 131));
    EXPECT_EQ(table->getBackButton()->getPosition(), eng::Vec2(middle, 131));
    EXPECT_EQ(table->getPageSprite()->getPosition(), eng::Vec2(middle, 330));
    EXPECT_TRUE(spritesOf(table, art("frame.png")).empty()) << "no frame";
    // Three pages: the last one's right arrow is off (the built machines' suite leafs through them).
    table->rightAction(nullptr);
    table->rightAction(nullptr);
    EXPECT_EQ(table->getPageSprite()->getResourceName(), PlatformAPI::getExtpath() + "japan/japan_paytable_2.png");
    EXPECT_FALSE(table->getRightButton()->isEnabled());
}

// Checks the order of two effects of one spin: the interstitial is asked for before the jackpot
// step begins, so it has to be decided at the step before.
TEST_F(JapanSlotsSceneTest, TheSpinCountsForTheInterstitialAtTheCollectionStepBeforeTheJackpotStep) {
    openOn();
    dc()->applovin_interval = 30;
    // With 29 spins stored and an interval of 30, the next spin is the one that reaches it; the
    // stored count must then read 30, so it is counted once and not set back here.
    h.settings().setIntegerForKey("spin_count", 29);
    std::vector<std::string> steps;
    bool askedBeforeJackpot = false;
    // The log is read inside the callback, at the moment the jackpot step is reported. Reading it
    // after the wait could not tell whether the request came before or after the step.
    m_scene->watchSteps([&](const std::string& list, const std::string& step) {
        if (list != "chain") return;
        steps.push_back(step);
        if (step == "jackpot") askedBeforeJackpot = h.log().contains("jni:showAppLovin");
    });
    spinOn(answerOf(record(kBoard, R"("jackpot_type":"MINI","jackpot_win":1500)")));
    ASSERT_GE(until([&] { return !steps.empty() && steps.back() == "jackpot"; }, 600), 0);
    // The callback holds references to this test's local variables, so it is removed once the
    // steps have been collected, before the later frames would add to the list.
    m_scene->watchSteps(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"landing", "collection", "jackpot"})) << "no ticket event";
    EXPECT_TRUE(askedBeforeJackpot) << "the thirtieth spin asks for the interstitial first";
    EXPECT_EQ(h.settings().getIntegerForKey("spin_count"), 30);
    h.frames(600);
}

// Reaches the jackpot step without a tap on the spin button, in both modes that spin by
// themselves, and checks that the award still holds the chain there until it is collected.
TEST_F(JapanSlotsSceneTest, TheJackpotStepAlsoRunsInFreeSpinsAndAutoSpin) {
    struct Case {
        const char* name;
        bool freeSpins;
    };
    for (const Case& c : {Case{"free spins", true}, Case{"auto-spin", false}}) {
        SCOPED_TRACE(c.name);
        std::vector<SpinData> history = historyRecords("machines/japan/history_japan_ok.json");
        history.back().freeCount = c.freeSpins ? 2 : 0;
        // Queued before the scene opens, because a history with free spins left starts its spin
        // unasked. The free count goes from 2 to 1, so the series is still running when the step
        // is reached and the status can be checked.
        server.queue(kSpinPath, testnet::Response::json(answerOf(
                                    record(kBoard, std::string(R"("jackpot_type":"MINOR","jackpot_win":8000,"free_count":)") +
                                                       (c.freeSpins ? "1" : "0")))));
        openOn(history);
        watchChain();
        if (!c.freeSpins) m_scene->onStartAutoSpin();
        ASSERT_TRUE(untilStep("jackpot", 900));
        EXPECT_EQ(m_scene->spinState().status, c.freeSpins ? StatusFreeSpin : StatusAutoSpin);
        ASSERT_GE(until([&] { return h.find<CollectionJackPotWinLayer>() != nullptr; }, 200), 0);
        EXPECT_EQ(stepAt("level-up"), -1);
        h.tap(h.find<CollectionJackPotWinLayer>()->getCollectButton());
        EXPECT_TRUE(untilStep("level-up", 120));
        // Ends auto-spin before the long wait, so that no further spins run on into the next case.
        m_scene->onStopAutoSpin();
        frame(600);
    }
}

}  // namespace
