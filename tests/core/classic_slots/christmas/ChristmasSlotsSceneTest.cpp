// What Christmas changes on the pool family: its seven wheels over five reels and their stop order,
// the landings of its scatters and specials, Santa's gifts before the last record shows, its one
// pool through the bet changes, the spins and the double-up game, the won pool's award, the winning
// cells lifted at once, the tree wipe into and out of free spins and its pay table.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "ChristmasFixture.h"
#include "DemoPlay.h"
#include "art/FrameCache.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "scene/Director.h"
#include "ui/ClipNode.h"
#include "util/Singleton.h"
#include "widgets/ZQButton.h"

using namespace christmas_test;

namespace {

// These tests drive the scene frame by frame through `h`, with 60 frames to a second, so measured
// times are exact counts. Wheels and reels are numbered apart: wheels 0 and 1 share reel 0, wheels
// 2, 3 and 4 are reels 1, 2 and 3, and wheels 5 and 6 share reel 4. In the boards 11 is the wild,
// 12 the scatter and 13 the special.
class ChristmasSlotsSceneTest : public ChristmasTest {
protected:
    // When each wheel was told to stop (stopped rolling) and when it reported (landed), in frames
    // from now.
    struct Stops {
        // -1 means "not seen yet", so a wheel that never stops within the watch keeps it, and a
        // caller can tell that from a stop at frame 0.
        std::vector<int> told = std::vector<int>(7, -1);
        std::vector<int> landed = std::vector<int>(7, -1);
    };
    // Samples the seven wheels and then steps one frame, for at most 900 frames. A wheel already
    // at rest when this is called gets 0, so the numbers compare with one another but not with the
    // moment the answer came.
    Stops followStops() {
        Stops s;
        for (int frame = 0; frame < 900; ++frame) {
            for (size_t i = 0; i < 7; ++i) {
                SlotsColumn* wheel = m_scene->getColumns()[i];
                if (s.told[i] < 0 && !wheel->isRolling()) s.told[i] = frame;
                if (s.landed[i] < 0 && wheel->isStoped()) s.landed[i] = frame;
            }
            // Leaving before the next step keeps the machine on the very frame in which the last
            // wheel landed.
            if (std::find(s.landed.begin(), s.landed.end(), -1) == s.landed.end()) break;
            h.frames(1);
        }
        return s;
    }
    // The wheels still rolling.
    int rolling() const {
        int n = 0;
        for (SlotsColumn* wheel : m_scene->getColumns()) n += wheel->isRolling();
        return n;
    }
    // Real time for the transfers alone: a request to `path` has reached the server.
    bool requestsReached(const std::string& path) const {
        // Up to 500 looks 10 ms apart, about five seconds. No frame is stepped meanwhile, so the
        // scene stays as it was when the request was sent.
        for (int i = 0; i < 500; ++i) {
            if (!server.requestsTo(path).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Gives nullptr both when there is no flip layer yet and when the layer lacks the picture, so
    // it can be polled through `until` before the banner exists. With several matches the first
    // one found is returned.
    eng::Sprite* flipPicture(const std::string& frame) {
        if (!m_scene->getFlipLayer()) return nullptr;
        const std::vector<eng::Sprite*> found = spritesOf(m_scene->getFlipLayer(), frame);
        return found.empty() ? nullptr : found.front();
    }
};

// The scene is reached through its loading scene, so the history answer is what supplies board and
// pool. Reel 4 is [12,5,6,7]: its rows 0 and 1 (12 and 5) must show on wheel 5, rows 2 and 3 (6
// and 7) on wheel 6. A missing or unreadable pool must open as 0.
TEST_F(ChristmasSlotsSceneTest, ItsLoadingSceneOpensOnTheHistorysBoardAndPool) {
    struct Case {
        const char* name;
        const char* jackpot;  // the history's "jackpot" member, or none
        const char* shown;
    };
    const Case cases[] = {
        {"a pool", R"("jackpot":{"jackpot_pool":12345.0},)", "12,345"},
        {"no jackpot", "", "0"},
        {"a pool that is no number", R"("jackpot":{"jackpot_pool":"x"},)", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setDefault(MachineServer::historyPath("christmas"),
                          testnet::Response::json(testing_support::spinAnswer(
                              1000000, record("[[1,2,3,4],[5,6,7,8],[9,10],[1,2,3,4],[12,5,6,7]]"), c.jackpot)));
        m_scene = testing_support::openFromLoading<ChristmasSlotsScene>(h, ChristmasLoadingScene::scene(m_info));
        ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
        EXPECT_EQ(pool(), c.shown);
        // Seven wheels: reel 0's lower rows on wheel 1, reel 4's upper rows on wheel 5.
        ASSERT_EQ(m_scene->getColumns().size(), 7u);
        EXPECT_EQ(symbolAt(1, 0), "christmas_item_3.png");
        EXPECT_EQ(symbolAt(1, 1), "christmas_item_4.png");
        EXPECT_EQ(symbolAt(3, 1), "christmas_item_10.png");
        EXPECT_EQ(symbolAt(5, 0), "christmas_item_scatter.png");
        EXPECT_EQ(symbolAt(5, 1), "christmas_item_5.png");
        EXPECT_EQ(symbolAt(6, 1), "christmas_item_7.png");
    }
    // The sign and its label over the board; the gift and jackpot steps after the collection step.
    eng::Sprite* sign = m_scene->getPoolSigns().at(0).get();
    EXPECT_EQ(sign->getResourceName(), "christmas_jackpot.png");
    EXPECT_EQ(sign->getPosition(), eng::Vec2(480, 605));
    EXPECT_EQ(m_scene->getPoolLabels().at(0)->getPosition(), eng::Vec2(245, 30));
    const std::vector<std::string> names = m_scene->chainNames();
    const auto collection = std::find(names.begin(), names.end(), "collection");
    ASSERT_NE(collection, names.end());
    // Counts "collection" itself, so four names must remain for the reads up to `collection + 3`
    // to stay inside the vector.
    ASSERT_GE(names.end() - collection, 4);
    EXPECT_EQ(*(collection + 1), "gift");
    EXPECT_EQ(*(collection + 2), "jackpot");
    EXPECT_EQ(*(collection + 3), "level-up");
}

// The win display has two sources here. With free spins left it shows the saved record's running
// total of 1,200; in normal play it shows `refreshWin`, 300. The different numbers reveal which
// one was used.
TEST_F(ChristmasSlotsSceneTest, AHistoryWithFreeSpinsLeftOpensOnTheFreeBackgroundAndMusic) {
    struct Case {
        const char* name;
        int freeCount;
        bool free;
    };
    for (const Case& c : {Case{"normal play", 0, false}, Case{"three free spins left", 3, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<SpinData> saved =
            recordsOf({record(kBoard, R"("free_count":)" + std::to_string(c.freeCount) + R"(,"total_win":1200)")});
        SlotsSceneData data;
        data.spinDatas = saved;
        data.refreshWin = 300;
        // The scene is staged by hand because `openOn` clears the audio calls after opening, and
        // the music started while opening is what gets counted here. `openOn` also has no way to
        // pass `refreshWin`.
        eng::Audio::getInstance()->clearCalls();
        m_scene = stageMachine<ChristmasSlotsScene>(ChristmasSlotsScene::scene(data, m_info, 1000), 1);
        ASSERT_NE(m_scene.get(), nullptr);
        watchChain();
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), c.free ? 255 : 0);
        EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/christmas_free_bg.mp3")), c.free ? 1 : 0);
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getString(), c.free ? "$ 1,200" : "$ 300");
        if (c.free) {
            ASSERT_TRUE(untilStep("spin reels", 120));
            // The frames are counted from `watchChain`, which is called after the scene was
            // staged, so slightly less than the full 60 is left.
            EXPECT_NEAR(stepAt("spin reels"), 59, 1) << "a second after the entrance";
        } else {
            frame(120);
            EXPECT_EQ(stepAt("spin reels"), -1);
            EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
        }
        m_scene->watchSteps(nullptr);
    }
}

TEST_F(ChristmasSlotsSceneTest, TheFirstTwoWheelsStopTogetherAndTheMiddleReelWaitsASecond) {
    for (const bool scatters : {false, true}) {
        SCOPED_TRACE(scatters ? "scatters on reels 0 and 1" : "no scatter");
        openOn();
        // Marks reel 0 row 0 and reel 1 row 2, the same cells that hold 12 in the board sent with
        // it.
        const std::string marks = R"("scatter_matrix":[[1,0,0,0],[0,0,1,0],[0,0],[0,0,0,0],[0,0,0,0]])";
        spinOn(answerOf({record(scatters ? "[[12,2,3,4],[5,6,12,8],[9,10],[1,2,3,4],[5,6,7,8]]" : kBoard,
                                scatters ? marks : "")}));
        // Wheels 0 and 1 are told to stop three frames after the answer.
        h.frames(2);
        EXPECT_TRUE(m_scene->getColumns()[0]->isRolling());
        h.frames(1);
        EXPECT_FALSE(m_scene->getColumns()[0]->isRolling());
        EXPECT_FALSE(m_scene->getColumns()[1]->isRolling());
        EXPECT_TRUE(m_scene->getColumns()[2]->isRolling());
        const Stops s = followStops();
        // A wheel still at -1 would turn the differences below into meaningless numbers, so all
        // seven must have landed first.
        ASSERT_EQ(std::count(s.landed.begin(), s.landed.end(), -1), 0);
        EXPECT_EQ(s.landed[0], s.landed[1]);
        EXPECT_EQ(s.told[5], s.told[6]);
        // Each next wheel is told as the one before reports (wheel 2 after wheels 0 and 1, which
        // report together), but wheel 3 a second later.
        const int atOnce = s.told[2] - s.landed[0];
        // `atOnce` is the small delay between one wheel reporting and the next being told. It is
        // measured on wheel 2 and used as the yardstick for the others, so the test fixes the
        // order and the extra second without fixing that delay itself.
        EXPECT_EQ(s.told[4] - s.landed[3], atOnce);
        EXPECT_EQ(s.told[5] - s.landed[4], atOnce);
        EXPECT_NEAR(s.told[3] - s.landed[2] - atOnce, 60, 1);
        if (scatters) {
            const std::vector<std::string> sounds = effectFiles();
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound/reel_sound/reel_special_stop_1.mp3"), sounds.end())
                << "wheel 2 counts both reels' scatters";
        }
        // Lets the rest of this spin play out before the next case opens a new scene.
        h.frames(300);
    }
}

// The scatter is on reel 0 row 3, which is wheel 1 row 1, and the special on reel 2 row 1, which
// is wheel 3 row 1. Landing animations are tagged wheel * 100 + row, hence 101 and 301.
TEST_F(ChristmasSlotsSceneTest, ALandedScatterPlaysOnceWhicheverHalfOfItsReelLandsAndSpecialsPlayTheirOwn) {
    openOn();
    spinOn(answerOf({record("[[1,2,3,12],[5,6,7,8],[9,13],[1,2,3,4],[5,6,7,8]]",
                            R"("scatter_matrix":[[0,0,0,1],[0,0,0,0],[0,0],[0,0,0,0],[0,0,0,0]],)"
                            R"("special":[[0,0,0,0],[0,0,0,0],[0,1],[0,0,0,0],[0,0,0,0]])")}));
    ASSERT_GE(until([this] { return m_scene->getColumns()[3]->isStoped(); }, 600), 0);
    // Both wheels of reel 0 looked at the reel's four rows: one animation, on wheel 1 row 1.
    eng::Node* scatter = m_scene->getStopAnimLayer()->getChildByTag(101);
    ASSERT_NE(scatter, nullptr);
    EXPECT_EQ(framesOf(m_scene->getStopAnimLayer(), "christmas_item_scatter_anim_"), 1);
    // `cellPosition` takes reel and row, here 0 and 3, while `cellShown` further down takes wheel
    // and row, 1 and 1. Both mean the same cell.
    EXPECT_EQ(scatter->getPosition(), m_scene->cellPosition(0, 3));
    // The middle reel's special on wheel 3 row 1, on its own layer.
    eng::Node* special = m_scene->getSpecialLandingLayer()->getChildByTag(301);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(static_cast<eng::Sprite*>(special)->getResourceName().rfind("christmas_item_special_anim_", 0), 0u);
    // 150 frames are 2.5 seconds counted from wheel 3's landing. Wheel 1 landed well before that,
    // so its scatter must be over by then and its tag gone from the layer.
    h.frames(150);
    EXPECT_EQ(m_scene->getStopAnimLayer()->getChildByTag(101), nullptr) << "2.5 s, once";
    EXPECT_TRUE(cellShown(1, 1)) << "the cell shows again";
}

// Both ways of cutting a spin short must leave no wheel rolling one frame later. The precondition
// is `quickStop`, asserted once the answer has settled, since the calls below are meant for a spin
// that may be stopped early.
TEST_F(ChristmasSlotsSceneTest, StopAndAutoSpinLandEveryRollingWheelAtOnceAfterAThreeRecordAnswer) {
    for (const bool autoSpin : {false, true}) {
        SCOPED_TRACE(autoSpin ? "auto-spin" : "stop");
        openOn();
        if (autoSpin) m_scene->onStartAutoSpin();
        server.queue(kSpinPath, testnet::Response::json(answerOf({record(kBoard), record(kBoard), record(kBoard)})));
        if (!autoSpin) h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_TRUE(m_scene->spinState().quickStop);
        if (autoSpin) {
            m_scene->onAutoSpin();
        } else {
            m_scene->onStop();
        }
        h.frames(1);
        EXPECT_EQ(rolling(), 0);
        // Called in both cases. Without it the auto-spin case could go on to start further spins
        // during the 900 frames that follow, with no answer queued for them.
        m_scene->onStopAutoSpin();
        h.frames(900);
    }
}

// The first part holds the pool answer back to look at the waiting state: "--" on the label and a
// locked spin button. Both an ok and an error answer must unlock the button, and the error must
// leave 0 rather than the old 1,000.
TEST_F(ChristmasSlotsSceneTest, ABetChoiceAsksThatBetsPoolAndTheSpinsPoolIsCountedToInThirtySeconds) {
    struct Case {
        const char* name;
        testnet::Response answer;
        const char* shown;
    };
    const Case cases[] = {
        {"ok", testnet::Response::json(R"({"status":"ok","jackpot":{"jackpot_pool":20000.5}})"), "20,000"},
        {"error", testnet::Response::json(R"({"status":"error"})"), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        // Drops what was requested before the bet choice, so that exactly one request can be
        // expected below.
        server.loopback().clearRequests();
        server.queue(kPoolPath, c.answer);
        testnet::Mode held;
        held.hold = true;
        server.loopback().setMode(kPoolPath, held);
        m_scene->onBetSelected(50);
        ASSERT_TRUE(requestsReached(kPoolPath));
        const std::vector<testnet::Request> sent = server.requestsTo(kPoolPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].target, "/games/christmas/app/christmas.getjackpot?uid=100001&token=tok1&bet=50");
        EXPECT_TRUE(h.log().contains("CHristmasGetJackPot api -> "));
        // The token is part of the request's target, but the log line about that request must not
        // carry it.
        EXPECT_FALSE(h.log().contains("tok1"));
        EXPECT_EQ(pool(), "--");
        EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
        // The order matters: the waiting state has to be read before the release, and `settle`
        // then lets the answer arrive before the label is read again.
        server.loopback().release();
        ASSERT_TRUE(h.settle(10.0));
        h.frames(1);
        server.loopback().resetModes();
        EXPECT_EQ(pool(), c.shown);
        EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    }

    // A spin's pool of 5,000 over the 1,000 shown: reached 1,800 frames after the jackpot step.
    openOn({}, 1000);
    spinOn(answerOf({record(kBoard)}, "5000"));
    watchChain();
    ASSERT_TRUE(untilStep("jackpot"));
    // 30 seconds are 1,800 frames. One frame early the label must still be short of 5,000, and the
    // next frame must reach it, which pins the length of the count from both sides.
    frame(1799);
    EXPECT_NE(pool(), "5,000");
    frame(1);
    EXPECT_EQ(pool(), "5,000");
}

// Both records carry a pool win but with different amounts, so an overlay counting to 9,999,999
// would mean the wrong record was read. The last one, 2,500,000,000, is above 2,147,483,647, the
// largest signed 32-bit number, so a narrower type on the way would show.
TEST_F(ChristmasSlotsSceneTest, APoolWonOnTheLastRecordPlaysItsSpecialsAndOpensTheGrandAward) {
    const std::string specials = R"("special":[[0,1,0,0],[0,0,1,0],[0,0],[1,0,0,0],[0,0,0,0]])";
    const std::string board = "[[1,13,3,4],[5,6,13,8],[9,10],[13,2,3,4],[5,6,7,8]]";
    openOn();
    spinOn(answerOf({record(board, specials + R"(,"jackpot_win":9999999)"),
                     record(board, specials + R"(,"jackpot_win":2500000000)")}));
    watchChain();
    ASSERT_TRUE(untilStep("jackpot"));
    const std::string sound = art("sound/christmas_jackpot.mp3");
    EXPECT_EQ(played(sound), 1);
    frame(30);
    EXPECT_EQ(played(sound), 2);
    // The `special` grid marks reel 0 row 1, reel 1 row 2 and reel 3 row 0, the three cells
    // holding 13 on the board.
    EXPECT_EQ(framesOf(m_scene->getAnimLayer(), "christmas_item_special_anim_"), 3);
    const int shown = until([this] { return h.find<CollectionJackPotWinLayer>() != nullptr; }, 300);
    // The half second already stepped is added back, so the overlay is due 174 frames, or 2.9
    // seconds, after the jackpot step began.
    EXPECT_NEAR(30 + shown, 174, 1);
    auto* overlay = h.find<CollectionJackPotWinLayer>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getTitle()->getResourceName(), "jackpot_grand.png");
    // Counted over 6.5 s (the overlay's count steps a second short of it), in full 64 bits.
    EXPECT_DOUBLE_EQ(overlay->getStep(), 2500000000.0 / (5.5 * 60));
    ASSERT_GE(until([&] { return overlay->getAmountLabel()->getString() == "$ 2,500,000,000"; }, 600), 0);
    EXPECT_EQ(stepAt("level-up"), -1) << "the chain waits for the collect button";
    h.tap(overlay->getCollectButton());
    frame(70);
    EXPECT_GE(stepAt("level-up"), 0);

    // Zero, a negative amount, text and no member at all (the empty string) all count as no win.
    // The chain must then pass from the jackpot step to level-up in the same frame.
    for (const char* value : {"0", "-5", "\"x\"", ""}) {
        SCOPED_TRACE(value);
        openOn();
        const std::string win = *value ? std::string(R"(,"jackpot_win":)") + value : "";
        spinOn(answerOf({record(board, specials + win)}));
        watchChain();
        ASSERT_TRUE(untilStep("level-up"));
        EXPECT_EQ(stepAt("level-up"), stepAt("jackpot"));
        EXPECT_EQ(played(sound), 0);
        // Well past the 174 frames after which an award would have opened, so a late overlay would
        // be caught too.
        frame(300);
        EXPECT_EQ(h.find<CollectionJackPotWinLayer>(), nullptr);
    }
}

// A gift goes to a cell that is wild in the last record but was not in the first. Two records are
// needed for that comparison, so a single record skips Santa altogether.
TEST_F(ChristmasSlotsSceneTest, SantaThrowsAGiftOnEachCellTheLastRecordTurnsWild) {
    const std::string laugh = art("sound/christmas_laugh.mp3");
    const auto wilds = [](const std::string& grid) { return R"("wild_matrix":)" + grid; };
    const std::string none = "[[0,0,0,0],[0,0,0,0],[0,0],[0,0,0,0],[0,0,0,0]]";
    struct Case {
        const char* name;
        std::vector<std::string> records;
        // -1 means Santa does not appear. 0 is different: he still comes in, laughs and takes the
        // full time, but throws nothing.
        int gifts;
        int startAngle;
    };
    // Equal matrices and a wild that disappears both give 0, because no cell newly turns wild. The
    // last case lists just one reel, and its four cells must still count although the other reels
    // are absent.
    const Case cases[] = {
        {"one record", {record(kBoard)}, -1, 0},
        {"three gift cells",
         {record(kBoard, wilds(none)),
          record("[[11,2,3,4],[5,11,7,8],[9,10],[1,2,11,4],[5,6,7,8]]",
                 wilds("[[1,0,0,0],[0,1,0,0],[0,0],[0,0,1,0],[0,0,0,0]]"))},
         3, 190},
        {"equal wild matrices",
         {record(kBoard, wilds("[[1,0,0,0],[0,0,0,0],[0,0],[0,0,0,0],[0,0,0,0]]")),
          record(kBoard, wilds("[[1,0,0,0],[0,0,0,0],[0,0],[0,0,0,0],[0,0,0,0]]"))},
         0, 0},
        {"six gift cells",
         {record(kBoard, wilds(none)), record(kBoard, wilds("[[1,1,1,0],[1,1,1,0],[0,0],[0,0,0,0],[0,0,0,0]]"))},
         6, 0},
        {"a wild in the first record only",
         {record(kBoard, wilds("[[1,0,0,0],[0,0,0,0],[0,0],[0,0,0,0],[0,0,0,0]]")), record(kBoard, wilds(none))},
         0, 0},
        {"a one-reel wild matrix", {record(kBoard, wilds(none)), record(kBoard, wilds("[[1,1,1,1]]"))}, 4, 200},
    };
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(c.records));
        watchChain();
        ASSERT_TRUE(untilStep("gift"));
        if (c.gifts < 0) {
            EXPECT_EQ(played(laugh), 0);
            EXPECT_EQ(stepAt("jackpot"), stepAt("gift")) << "the jackpot step at once";
            EXPECT_FALSE(m_scene->getSantaLayer()->isVisible());
            frame(300);
            continue;
        }
        EXPECT_EQ(played(laugh), 1);
        EXPECT_TRUE(m_scene->getSantaLayer()->isVisible());
        EXPECT_TRUE(m_scene->getDimLayer()->isVisible());
        EXPECT_EQ(framesOf(m_scene->getSantaLayer(), "christmas_gift_to_wild_anim_"), c.gifts);
        EXPECT_EQ(m_scene->giftStartAngle(), c.startAngle);
        frame(60);
        EXPECT_EQ(m_scene->getSanta()->getPosition(), eng::Vec2(win.width - 150, 100)) << "in, fully shown";
        frame(60);
        // Each gift waits on the fan, at 24 degrees a gift below the start angle, from Santa's corner.
        const eng::Vec2 origin(win.width - 75, 50);
        int g = 0;
        // Gifts are numbered from 1 in the order they are found. With three gifts the start angle
        // is 190, so they wait at 166, 142 and 118 degrees.
        for (eng::Sprite* gift : spritesOf(m_scene->getSantaLayer(), "christmas_gift_to_wild_anim_0.png")) {
            ++g;
            const eng::Vec2 p = gift->getPosition();
            EXPECT_NEAR(std::hypot(p.x - origin.x, p.y - origin.y), 450, 0.5f) << "gift " << g;
            const double angle = std::atan2(p.y - origin.y, p.x - origin.x) * 180.0 / 3.14159265358979;
            const double want = std::remainder(c.startAngle - 24.0 * g, 360.0);
            // `remainder` folds the difference into -180 to 180, so two angles a full turn apart,
            // such as -24 and 336, count as equal.
            EXPECT_NEAR(std::remainder(angle - want, 360.0), 0.0, 0.1) << "gift " << g;
        }
        EXPECT_EQ(g, c.gifts);
        // The last record's board at 5.7 s, the jackpot step 2 s later.
        ASSERT_TRUE(untilStep("jackpot", 600));
        // 5.7 seconds are 342 frames and 2 more seconds are 120, together 462.
        EXPECT_NEAR(stepAt("jackpot") - stepAt("gift"), 462, 1);
        EXPECT_FALSE(m_scene->getSantaLayer()->isVisible());
        EXPECT_FALSE(m_scene->getDimLayer()->isVisible());
        frame(300);
    }
}

// The two boards differ in just one cell, reel 0 row 0, which turns from 1 to 11. Watching that
// cell is therefore enough to see when the first record gives way to the last.
TEST_F(ChristmasSlotsSceneTest, TheBoardJumpsToTheLastRecordAsSantaLeaves) {
    openOn();
    spinOn(answerOf({record(kBoard), record("[[11,2,3,4],[5,6,7,8],[9,10],[1,2,3,4],[5,6,7,8]]",
                                            R"("wild_matrix":[[1,0,0,0],[0,0,0,0],[0,0],[0,0,0,0],[0,0,0,0]])")}));
    watchChain();
    ASSERT_TRUE(untilStep("gift"));
    EXPECT_EQ(symbolAt(0, 0), "christmas_item_1.png") << "the first record";
    EXPECT_NEAR(until([this] { return symbolAt(0, 0) == "christmas_item_wild.png"; }, 600), 342, 1)
        << "the last record's board at 5.7 s";
}

// `choose` marks the cells to lift: reel 0 row 0, reel 1 row 1 (the wild) and reel 2 row 0.
// `winLine` holds the row on each reel and `lineChoose` the reels that take part.
TEST_F(ChristmasSlotsSceneTest, TheWinningCellsAreLiftedAtOnceAndBuiltAgainEveryTwoSeconds) {
    openOn();
    const std::string win =
        R"("win":500,"total_win":500,"combinations":[{"win":500,"element":1,"lineIndex":1,"winLine":[0,1,0,0,0],"lineChoose":[1,1,1,0,0]}],)"
        R"("choose":[[1,0,0,0],[0,1,0,0],[1,0],[0,0,0,0],[0,0,0,0]])";
    spinOn(answerOf({record("[[1,2,3,4],[5,11,7,8],[1,10],[2,3,4,5],[6,7,8,9]]", win)}));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame(1);
    const auto wildLoops = [this] { return spritesOf(m_scene->getAnimLayer(), "christmas_item_wild_anim_0.png"); };
    // Three lifted cells, each with its black cover and swaying shadow: the wild's picture loops.
    EXPECT_EQ(framesOf(m_scene->getAnimLayer(), "christmas_item_bg.png"), 9);
    ASSERT_EQ(wildLoops().size(), 1u);
    // Holding a reference keeps the old sprite alive after the layer drops it. Otherwise a new
    // sprite could be given the same address, and the comparison below would miss the rebuild.
    eng::RefPtr<eng::Sprite> first(wildLoops().front());
    EXPECT_FALSE(cellShown(2, 1)) << "the wild's cell is hidden under it";
    EXPECT_EQ(spriteCount(m_scene->getAnimLayer(), "christmas_scatter_select_anim_0.png"), 0) << "no select frames";
    // Its 23 frames over 2 s: half of them in the first second.
    const std::vector<std::string> pictures = picturesUntilGone(first.get(), 60);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front(), "christmas_item_wild_anim_0.png");
    const std::string stem = "christmas_item_wild_anim_";
    // 23 pictures over 2 seconds are 11.5 a second, so about number 11 shows after 60 frames.
    // `atoi` starts behind the stem and stops at ".png".
    EXPECT_NEAR(std::atoi(pictures.back().c_str() + stem.size()), 11, 1) << pictures.back();
    EXPECT_TRUE(m_scene->getBottomBar()->getSpinButton()->isEnabled()) << "unlocked a second on";
    const int rebuilt = until([&] { return !wildLoops().empty() && wildLoops().front() != first.get(); }, 200);
    // 61 frames have already passed since the "lines" step: one stepped at the start and 60 spent
    // following the pictures.
    EXPECT_NEAR(rebuilt + 61, 120, 1);

    // No combination: nothing lifted.
    openOn();
    // The record has a win but no `combinations`, so there is an amount to show and no cell to
    // lift.
    spinOn(answerOf({record(kBoard, R"("win":500,"total_win":500)")}));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    frame(1);
    EXPECT_TRUE(h.log().contains("combination size = 0, showChoose return"));
    EXPECT_EQ(framesOf(m_scene->getAnimLayer(), "christmas_item_bg.png"), 0);

    // Five of a kind: the banner, no cell lifted before the big-win step three seconds on.
    openOn();
    const std::string five =
        R"("win":12500,"total_win":12500,"combinations":[{"win":12500,"element":5,"lineIndex":1,"winLine":[0,1,0,2,0],"lineChoose":[1,1,1,1,1]}],)"
        R"("choose":[[1,0,0,0],[0,1,0,0],[1,0],[0,0,1,0],[1,0,0,0]])";
    spinOn(answerOf({record("[[5,2,3,4],[1,5,7,8],[5,10],[2,3,5,4],[5,7,8,9]]", five)}));
    watchChain();
    ASSERT_TRUE(untilStep("five of a kind"));
    frame(1);
    EXPECT_NE(h.find<KindWinLayer>(), nullptr);
    EXPECT_EQ(framesOf(m_scene->getAnimLayer(), "christmas_item_bg.png"), 0);
    ASSERT_TRUE(untilStep("big win"));
    EXPECT_NEAR(stepAt("big win") - stepAt("five of a kind"), 180, 1);
}

// One run through entry, an award of more free spins and the end. The three answers are served in
// the order they are queued, one per spin, and only the first spin is started by a tap on the spin
// button.
TEST_F(ChristmasSlotsSceneTest, FreeSpinsAreEnteredAndLeftThroughATreeShapedWipe) {
    openOn();
    server.queue(kSpinPath, "machines/christmas/spin_christmas_free.json");
    const std::string more = R"("free_count":5,"win_free_count":5,"scatter_matrix":[[1,0,0,0],[0,0,1,0],[0,0],[0,0,0,1],[0,0,0,0]],)"
                             R"("scatter_choose":[[1,0,0,0],[0,0,1,0],[0,0],[0,0,0,1],[0,0,0,0]])";
    server.queue(kSpinPath, testnet::Response::json(answerOf(
                                {record("[[12,2,3,4],[5,6,12,8],[9,10],[1,2,3,12],[5,6,7,8]]", more)}, "13100",
                                R"("win_more_free":true,)")));
    std::string last = testing_support::fixture("machines/christmas/spin_christmas_free_last.json");
    // Replacing zero characters inserts the member in front of "history". It gives the last answer
    // a big win, so there is a celebration to follow the wipe back. If the fixture lost that key,
    // `replace` would throw rather than go on with an unchanged answer.
    last.replace(last.find(R"("history")"), 0, R"("total_win_type":{"BIG_WIN":12000},)");
    server.queue(kSpinPath, testnet::Response::json(last));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    watchChain();
    ASSERT_TRUE(untilStep("free spins"));
    EXPECT_EQ(played("sound/free_spin_dang.mp3"), 1);
    EXPECT_EQ(framesOf(m_scene->getAnimLayer(), "christmas_item_scatter_anim_"), 3) << "the marked scatters";
    const int awarded = until([&] { return flipPicture("christmas_free_awarded.png") != nullptr; }, 400);
    EXPECT_NEAR(awarded, 180, 1);
    EXPECT_EQ(flipPicture("christmas_free_awarded.png")->getPosition(), eng::Vec2(480, 310));
    ASSERT_NE(flipPicture("christmas_free_num_10.png"), nullptr);
    EXPECT_EQ(flipPicture("christmas_free_num_10.png")->getPosition(), eng::Vec2(480, 490));
    auto* start = h.find<ZQButton>(m_scene->getFlipLayer());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getPosition(), eng::Vec2(480, 160));

    // Touch-down: the tree closes, the half step, the hole opens, the free spin a second on.
    frame(60);
    // Emptied just before the touch, so the half-step and end messages counted below can belong to
    // this wipe alone.
    h.log().clear();
    const eng::Vec2 at = testing_support::Harness::centreOf(start);
    h.touchDown(at);
    h.frames(1);
    auto* clip = h.find<eng::ClipNode>(m_scene->getWipeLayer());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(static_cast<eng::Sprite*>(clip->getStencil())->getResourceName(), "christmas_tree.png");
    // The wipe has already begun on touch-down, before this release. The second press then arrives
    // while it is running and must not start another.
    h.touchUp(at);
    h.touchDown(at);
    h.touchUp(at);
    const int half = until([this] { return h.log().contains("x2FreeSpinHalf"); }, 300);
    // One frame was stepped between the touch and this wait, hence the added 1.
    EXPECT_NEAR(half + 1, 110, 1);
    const int end = until([this] { return h.log().contains("x2FreeSpinEnd"); }, 300);
    EXPECT_NEAR(end, 50, 1);
    EXPECT_EQ(h.log().count("x2FreeSpinHalf"), 1u) << "the second touch adds nothing";
    EXPECT_EQ(symbolAt(0, 0), "christmas_item_scatter.png") << "the reels keep the last record";
    // "spin reels" was possible to record before this point, so the old entries are dropped and
    // the counter restarts. The 60 frames are then measured from the end of the wipe.
    m_frame = 0;
    m_stepAt.clear();
    ASSERT_TRUE(untilStep("spin reels", 120));
    EXPECT_NEAR(stepAt("spin reels"), 60, 1);

    // More free spins: their banner with the frame to the right, the win display 3 s on.
    ASSERT_GE(until([&] { return flipPicture("christmas_more_free_awarded.png") != nullptr; }, 900), 0);
    EXPECT_EQ(flipPicture("christmas_more_free_awarded.png")->getPosition(), eng::Vec2(480, 300));
    eng::Sprite* frame570 = flipPicture(art("frame.png"));
    ASSERT_NE(frame570, nullptr);
    EXPECT_EQ(frame570->getPosition(), eng::Vec2(570, 362));
    // Restarted again so that "lines" is timed from the banner's appearance and not found among
    // the steps of an earlier spin.
    m_frame = 0;
    m_stepAt.clear();
    ASSERT_TRUE(untilStep("lines", 400));
    EXPECT_NEAR(stepAt("lines"), 180, 1);

    // The end: the summary counts the total, the wipe back 4 s on, the celebration, then the spin.
    ASSERT_GE(until([&] { return flipPicture("ui/credits_won.png") != nullptr; }, 1800), 0);
    // The wipe back is recognised by its sound, so sounds from before the summary must not be in
    // the list.
    eng::Audio::getInstance()->clearCalls();
    const int counted = until([&] { return h.findByText("$ 12,345", m_scene->getFlipLayer()) != nullptr; }, 200);
    EXPECT_NEAR(counted + until([&] { return played("sound/speed_down.mp3") > 0; }, 300), 240, 1);
    h.frames(1);
    EXPECT_NE(h.find<eng::ClipNode>(m_scene->getWipeLayer()), nullptr) << "the wipe back";
    ASSERT_GE(until([&] { return h.find<BigWinLayer>() != nullptr; }, 400), 0);
    // The wipe back does not unlock the machine by itself; while the celebration is up the button
    // has to stay locked.
    EXPECT_FALSE(m_scene->getBottomBar()->getSpinButton()->isEnabled());
    ASSERT_GE(until([&] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }, 900), 0);
    EXPECT_EQ(h.find<BigWinLayer>(), nullptr) << "unlocked once the celebration ends";
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
}

TEST_F(ChristmasSlotsSceneTest, ThePayTableHasThreePagesWithoutAFrame) {
    openOn();
    m_scene->onHelp();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    ASSERT_TRUE(table->isShown());
    const std::vector<eng::Sprite*> panels = spritesOf(table, PlatformAPI::getExtpath() + "christmas/christmas_paytable_bg.png");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels.front()->getPosition(), eng::Vec2(480, 360));
    EXPECT_TRUE(spritesOf(table, PlatformAPI::getExtpath() + "christmas/frame.png").empty());
    // Two steps to the right lead from page 0 to page 2, the last one, where the right button must
    // be off and the left one on.
    table->rightAction(nullptr);
    table->rightAction(nullptr);
    EXPECT_EQ(table->getPageSprite()->getResourceName(), PlatformAPI::getExtpath() + "christmas/christmas_paytable_2.png");
    EXPECT_FALSE(table->getRightButton()->isEnabled());
    EXPECT_TRUE(table->getLeftButton()->isEnabled());
}

// Small real atlas files are written because the test needs something the frame cache can load and
// later drop. The scene is then left with both requests unanswered, and the answers are let
// through after it is gone.
TEST_F(ChristmasSlotsSceneTest, LeavingCancelsTheHeldSpinAndPoolRequestsAndDropsTheSevenAtlases) {
    // The seven atlases in the machine's folder, one frame each.
    const std::vector<std::string> atlases = {"christmas", "christmas_gift_to_wild_anim", "christmas_item_scatter_anim",
                                              "christmas_item_special_anim", "christmas_item_wild_anim",
                                              "christmas_scatter_select_anim", "christmas_santa_anim"};
    std::filesystem::create_directories(art(""));
    for (const std::string& atlas : atlases) {
        ASSERT_TRUE(testing_support::art::writePng(art(atlas + ".png"), 8, 8));
        ASSERT_TRUE(testing_support::art::writePlistAtlas(art(atlas + ".plist"), {{atlas + "_frame.png", 0, 0, 8, 8}},
                                                          atlas + ".png"));
    }
    // An empty scene replaces whatever was running before the live objects are counted, so the
    // count taken here can be matched at the end.
    h.run(eng::Scene::create());
    h.frames(1);
    const auto liveBefore = eng::Ref::liveCount();
    {
        openOn();
        testnet::Mode held;
        held.hold = true;
        server.loopback().setMode(kPoolPath, held);
        server.loopback().setMode(kSpinPath, held);
        h.tap(m_scene->getBottomBar()->getSpinButton());
        m_scene->onBetSelected(50);
        ASSERT_TRUE(requestsReached(kSpinPath) && requestsReached(kPoolPath));
        for (const std::string& atlas : atlases)
            EXPECT_TRUE(eng::FrameCache::getInstance()->isFileLoaded(art(atlas) + ".plist")) << atlas;
        h.director().replaceScene(eng::Scene::create());
        h.frames(60);
        EXPECT_EQ(h.find<ChristmasSlotsScene>(), nullptr);
        // The test's own reference must go too. As long as it is held the scene stays alive, and
        // neither the late answers nor the final object count would prove anything.
        m_scene.reset();
        // Cleared before the release, so a message found afterwards can only come from handling
        // the late answers.
        h.log().clear();
        server.loopback().release();
        ASSERT_TRUE(h.settle(10.0));
        h.frames(2);
        server.loopback().resetModes();
        EXPECT_FALSE(h.log().contains("hello")) << "the pool answer reaches no scene";
    }
    for (const std::string& atlas : atlases) {
        EXPECT_FALSE(eng::FrameCache::getInstance()->isFileLoaded(art(atlas) + ".plist")) << atlas;
        std::filesystem::remove(art(atlas + ".png"));
        std::filesystem::remove(art(atlas + ".plist"));
    }
    EXPECT_EQ(eng::Ref::liveCount(), liveBefore);
}

// The pool crosses to the double-up game and back in a singleton, as whole coins: 1234.9 is cut to
// 1,234, not rounded up to 1,235.
TEST_F(ChristmasSlotsSceneTest, TheDoubleUpGameKeepsThePoolInWholeCoinsAndItsReturnShowsIt) {
    openOn();
    spinOn(answerOf({record(kBoard, R"("win":500,"total_win":500)")}, "1234.9"));
    h.frames(600);
    DoubleDataCenter* kept = Singleton<DoubleDataCenter>::getInstance();
    // The singleton outlives scenes and tests, so it is emptied before use and again at the end to
    // keep this pool out of other tests.
    kept->resetForTest();
    m_scene->onDouble();
    EXPECT_EQ(kept->christmasPool, 1234);
    h.frames(60);
    // Requests made by the first scene are dropped here, so the check for no pool request covers
    // the return from the double-up game alone.
    server.loopback().clearRequests();
    SlotsSceneData data;
    data.refreshWin = 5000;
    eng::Scene* back = MachineTable::afterDouble(20, data, m_info);
    ASSERT_NE(back, nullptr);
    m_scene = stageMachine<ChristmasSlotsScene>(back, 60);
    ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
    EXPECT_EQ(pool(), "1,234");
    EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getString(), "$ 5,000");
    EXPECT_TRUE(server.requestsTo(kPoolPath).empty()) << "no pool request";
    kept->resetForTest();
}

// The answer text is decoded directly, without a server or a scene. 16,777,217 would become
// 16,777,216 if it passed through a float anywhere, so the exact comparison shows that the pool
// stays a double. In a spin answer the pool sits inside `result`, unlike the bet's pool answer,
// where it is at the top level.
TEST(ChristmasPoolExactness, APoolPastTwoToTheTwentyFourStaysExactInTheRequests) {
    // 16,777,217 is the first whole number a float cannot hold.
    const std::string answer = R"({"status":"ok","result":{"data":[{"matrix":[[1,2,3,4],[5,6,7,8],[9,10],[1,2,3,4],[5,6,7,8]],"jackpot_win":3}],"jackpot":{"jackpot_pool":16777217}}})";
    ChristmasAPI* spin = ChristmasAPI::createSpinAPI(nullptr, GameInfo(), 25);
    ASSERT_NE(spin, nullptr);
    spin->decodeText(answer);
    EXPECT_EQ(spin->getPool(), 16777217.0);
    EXPECT_EQ(spin->getJackpotWin(), 3);
}

}  // namespace
