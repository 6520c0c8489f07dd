// What ThanksGiving changes on the template: the mystery symbols of the first record opening over
// the last record's symbols, the scatters' landing and suspense, the spin-background loop, the
// quick stops that land every rolling reel at once, the winning cells lifted all together, the six
// of a kind, and the timing of its free-spin banners.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "classic_slots/thanksgiving/ThanksGivingSlotsScene.h"
#include "services/Audio.h"

namespace {

using testing_support::spinAnswer;

// Six reels of four rows without a mystery symbol, a wild or a scatter.
const char* const kBoard = "[[1,2,3,4],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10],[1,3,5,7]]";
// Every cell of the board unmarked, as "choose" and the scatter marks.
const char* const kNone = "[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]";

// Puts an all-zero `choose` in front of `rest`. A test that needs its own `choose` calls
// `testing_support::spinRecord` directly, as a second one here would repeat the key.
std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, std::string(R"("choose":)") + kNone + (rest.empty() ? "" : "," + rest));
}

// Each test opens a machine with `openOn`, feeds it one spin answer, then steps frame by frame to
// a named chain step and reads the reels, the effect layer and the recorded sounds. Waits are
// frame counts at 60 to the second, so 120 frames stand for two seconds.
class ThanksGivingTest : public slots_scene_test::BuiltMachineSceneTest<ThanksGivingSlotsScene> {
protected:
    ThanksGivingTest() : BuiltMachineSceneTest(19, "thanksgiving", "thanksGiving") {}

    // Replaces `m_scene` with a fresh machine on every call, which lets a test loop over its cases
    // without one spin's effects reaching the next. An empty history opens the machine with no
    // earlier spin; the free-spin tests pass a recorded one.
    ThanksGivingSlotsScene* openOn(const std::vector<SpinData>& history = {}) {
        SlotsSceneData data;
        data.spinDatas = history;
        m_scene = stageMachine<ThanksGivingSlotsScene>(ThanksGivingSlotsScene::scene(data, m_info), 1);
        // Cleared only after staging, so that sounds and log lines from the opening are not
        // counted as the spin's.
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        // The lambda looks at `m_hook` when a step starts, not now, so a test may set or drop the
        // hook after `openOn`.
        watchSteps([this](const std::string& step) {
            if (m_hook) m_hook(step);
        });
        return m_scene.get();
    }
    int effectCount(const std::string& frame) { return spriteCount(m_scene->getAnimLayer(), frame); }
    // Sprites on the effect layer showing a frame that starts with `stem`.
    int effectsStartingWith(const std::string& stem) {
        // `rfind(stem, 0)` can match at position 0 only, which makes it a prefix test: the stem
        // `thanksgiving_item_11` counts each frame whose name begins that way, whatever follows.
        int n = 0;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer())) n += s->getResourceName().rfind(stem, 0) == 0;
        return n;
    }
    // The nodes the lift sways, on the effect layer at `z`.
    std::vector<eng::Node*> holdersAt(int z) const {
        // A holder is told from other effects by its shape, a direct child at this z order with
        // exactly two children. A change to what the lift puts in a holder must be matched here,
        // or the counts drop to zero.
        std::vector<eng::Node*> out;
        for (eng::Node* child : m_scene->getAnimLayer()->getChildren())
            if (child->getZOrder() == z && child->getChildrenCount() == 2) out.push_back(child);
        return out;
    }

    // Told each chain step of the spins to come as it starts.
    std::function<void(const std::string&)> m_hook;
};

// The reels land on the first record. Where it has 11s, openings cover them while the last
// record's symbols go in beneath: 11 at reel 0, row 1 becomes 9. Without an 11 in the first record
// nothing is swapped, even where the last record differs, so that cell stays 2.
TEST_F(ThanksGivingTest, TheMysterySymbolsOfTheFirstRecordOpenOverTheLastRecord) {
    const std::string mysteryBoard = "[[1,11,11,4],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10],[1,3,5,7]]";
    const std::string opened = "[[1,9,9,4],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10],[1,3,5,7]]";
    // An 11 on reel 5, outside a "choose" of five reels; a "choose" column of five rows over four.
    const std::string lastReel = "[[1,2,3,4],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10],[1,11,5,7]]";
    struct Case {
        const char* name;
        std::string records;
        const char* landed;    // reel 0, row 1 as the reels stand
        int openings;          // mystery openings on the effect layer
        const char* revealed;  // reel 0, row 1 as the level check starts
        int waited;            // frames from the reveal to the level check
    };
    // The wait depends on the openings, not on the number of records: a single record with two 11s
    // has nothing to change to and keeps its 11, yet still takes the 60 frames. The last two cases
    // give a `choose` whose shape disagrees with the board, and the spin must pass through with no
    // opening and no wait.
    const Case cases[] = {
        {"two records, the first with 11s", record(mysteryBoard) + "," + record(opened), "thanksgiving_item_11.png", 2,
         "thanksgiving_item_9.png", 60},
        {"one record with 11s", record(mysteryBoard), "thanksgiving_item_11.png", 2, "thanksgiving_item_11.png", 60},
        {"two records, the first without 11", record(kBoard) + "," + record(opened), "thanksgiving_item_2.png", 0,
         "thanksgiving_item_2.png", 0},
        {"an 11 outside a choose of five reels",
         testing_support::spinRecord(lastReel, R"("choose":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]])"),
         "thanksgiving_item_2.png", 0, "thanksgiving_item_2.png", 0},
        {"a choose column of five rows over four",
         testing_support::spinRecord(kBoard, R"("choose":[[0,0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]])"),
         "thanksgiving_item_2.png", 0, "thanksgiving_item_2.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        std::string landed;
        std::string atLevelCheck;
        // The symbols are read inside the hook because it runs as the step starts.
        m_hook = [&](const std::string& step) {
            if (step == "mystery") landed = symbolAt(0, 1);
            if (step == "level-up") atLevelCheck = symbolAt(0, 1);
        };
        // The stored count carries over from case to case, so each one compares with the value
        // just before its own spin.
        const int counted = h.settings().getIntegerForKey("spin_count", 0);
        spinOn(spinAnswer(998750, c.records));
        ASSERT_TRUE(untilStep("mystery"));
        EXPECT_EQ(landed, c.landed);
        EXPECT_EQ(effectsStartingWith("thanksgiving_item_11"), c.openings);
        ASSERT_TRUE(untilStep("level-up"));
        // With no opening the difference is 0: mystery, collection and level check all start on
        // the same frame.
        EXPECT_EQ(stepAt("level-up") - stepAt("mystery"), c.waited);
        // Beneath the openings the reels show the record the result is read from.
        EXPECT_EQ(atLevelCheck, c.revealed);
        EXPECT_EQ(h.settings().getIntegerForKey("spin_count", 0), counted + 1) << "the spin counts for the advert";
        // The hook holds references to `landed` and `atLevelCheck`, which end with this pass of
        // the loop.
        m_hook = nullptr;
    }
    EXPECT_EQ(m_scene->chainNames(),
              (std::vector<std::string>{"landing", "mystery", "collection", "level-up", "five of a kind", "big win",
                                        "free spins", "lines"}));
}

// Runs a plain spin first to learn the usual gap between the landings of reels 1 and 2, then one
// with scatters on reels 0 and 1. Comparing the two gaps leaves only the added hold, whatever the
// usual stagger between reels is.
TEST_F(ThanksGivingTest, TwoScattersLightTheNextReelAndHoldItTwoSecondsWhileEachPlaysOnce) {
    const std::string board = "[[13,2,3,4],[5,13,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10],[1,3,5,7]]";
    const std::string marks = "[[1,0,0,0],[0,1,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]";
    std::map<bool, int> gap;  // frames from reel 1's landing to reel 2's, with scatters and without
    for (bool scatters : {false, true}) {
        SCOPED_TRACE(scatters ? "two scatters" : "none");
        openOn();
        spinOn(spinAnswer(998750, scatters ? record(board, R"("scatter_matrix":)" + marks) : record(kBoard)));
        int reel1 = -1;
        int reel2 = -1;
        int light = 0;
        std::map<int, int> landingFrames;  // by tag
        // Ends at reel 2's landing, or after 900 frames if it never lands; the asserts below then
        // fail on the -1.
        for (int f = 0; f < 900 && reel2 < 0; ++f) {
            frame();
            if (reel1 < 0 && m_scene->getColumns()[1]->isStoped()) {
                // `reel1` is set once, so the sound is checked on the very frame the reel is first
                // seen stopped.
                reel1 = f;
                EXPECT_EQ(played("sound/reel_sound/reel_special_stop_1.mp3"), scatters ? 1 : 0);
            }
            if (m_scene->getColumns()[2]->isStoped()) reel2 = f;
            // 406 is the x of reel 2's centre. The sum grows by one for each frame the light's
            // first picture is seen there, hence the loose check for at least one.
            for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), "thanksgiving_select_column_anim_0.png"))
                light += std::fabs(s->getPosition().x - 406) < 0.5f;
            // Counts how many frames each landing animation stays on its layer. The tags are reel
            // times 100 plus row, so reel 0 row 0 is 0 and reel 1 row 1 is 101.
            for (eng::Node* n : m_scene->getStopAnimLayer()->getChildren()) ++landingFrames[n->getTag()];
        }
        ASSERT_GE(reel1, 0);
        ASSERT_GE(reel2, 0);
        gap[scatters] = reel2 - reel1;
        if (!scatters) continue;
        EXPECT_GE(light, 1) << "the light stands over reel 2";
        // Reel 0 row 0 and reel 1 row 1: each plays its 30 frames of 0.04 s once, never a second time.
        EXPECT_EQ(landingFrames.size(), 2u);
        // 30 pictures of 0.04 s make 1.2 s, or 72 frames. The two-second hold outlasts that, so a
        // second playing would show up as a larger count.
        EXPECT_NEAR(landingFrames[0], 72, 1);
        EXPECT_NEAR(landingFrames[101], 72, 1);
    }
    EXPECT_NEAR(gap[true] - gap[false], 120, 2) << "two seconds more";
}

// The sound is one of several sharing a prefix, so the test matches the prefix rather than a file
// name. A free spin must neither start the loop nor send a stop for it.
TEST_F(ThanksGivingTest, ANormalSpinLoopsItsBackgroundUntilTheLastLandingAndAFreeSpinNone) {
    for (int freeCount : {0, 3}) {
        SCOPED_TRACE(freeCount);
        openOn(freeCount ? historyRecords("machines/thanksgiving/spin_thanksgiving_free.json")
                         : std::vector<SpinData>());
        if (freeCount == 0) {
            h.tap(m_scene->getBottomBar()->getSpinButton());
        } else {
            frame(61);  // the first free spin starts itself
        }
        frame();
        // Checked before the answer is queued: the loop starts with the spin itself, not with its
        // result.
        EXPECT_EQ(playedPrefix("sound/spin_bg/spin_bg_"), freeCount ? 0 : 1);
        EXPECT_EQ(m_scene->spinBgId() != 0, freeCount == 0);
        server.queue(spinPath(),
                     testnet::Response::json(spinAnswer(998750, record(kBoard))));
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_TRUE(untilStep("landing"));
        EXPECT_EQ(m_scene->spinBgId(), 0u) << "stopped as the last reel landed";
        // An id of 0 alone would not show how often the effect was stopped, so the stop calls are
        // counted too: exactly one for the normal spin.
        int stops = 0;
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls())
            stops += c.op == "stopEffect" && c.file.rfind("sound/spin_bg/spin_bg_", 0) == 0;
        EXPECT_EQ(stops, freeCount ? 0 : 1);
    }
}

// Both buttons act as a quick stop while the reels roll, but only once the answer is in. The
// answer here holds two records, which must not hold the stop back.
TEST_F(ThanksGivingTest, TheQuickStopsLandEveryRollingReelOnceAnyAnswerHasCome) {
    const std::string opened = "[[1,9,9,4],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10],[1,3,5,7]]";
    for (const char* button : {"auto-spin", "free spin"}) {
        SCOPED_TRACE(button);
        openOn();
        const auto press = [&] {
            if (std::string(button) == "auto-spin") {
                m_scene->onAutoSpin();
            } else {
                m_scene->onFreeSpin();
            }
        };
        server.queue(spinPath(),
                     testnet::Response::json(spinAnswer(998750, record(kBoard) + "," + record(opened))));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        press();  // before the answer: nothing
        frame();
        for (SlotsColumn* reel : m_scene->getColumns()) EXPECT_TRUE(reel->isRolling());
        ASSERT_TRUE(h.settle(10.0));
        // A precondition: had the last reel already landed by itself, the press below would prove
        // nothing.
        ASSERT_TRUE(m_scene->getColumns()[5]->isRolling());
        press();
        frame();
        for (SlotsColumn* reel : m_scene->getColumns()) EXPECT_FALSE(reel->isRolling()) << "told to stop at once";
    }
}

// The lift follows the record's `choose`, not the line's own marks: the line marks reels 0 to 4
// only, yet six cells rise because `choose` marks reel 5 as well. The flag's delay follows the win
// amount instead, so a win of 500 without combinations lifts nothing and still waits 60 frames
// rather than 30.
TEST_F(ThanksGivingTest, TheWinningCellsRiseSwayingByTheirReelsAndTheFlagFollowsTheWin) {
    // Line 1 on row 1 over reels 0 to 5; every cell of the line chosen.
    const std::string win = testing_support::lineWin("[1,1,1,1,1,1]", "[1,1,1,1,1,0]") +
                            R"(,"choose":[[0,1,0,0],[0,1,0,0],[0,1,0,0],[0,1,0,0],[0,1,0,0],[0,1,0,0]])";
    struct Case {
        const char* name;
        std::string record;
        int flagAfter;  // frames from the lines step to the lines-animating flag
        int lifted;
        bool logsEmpty;
    };
    const Case cases[] = {
        {"no win", record(kBoard), 30, 0, true},
        {"a win without combinations", testing_support::spinRecord(kBoard, R"("win":500,"total_win":500,"choose":)" + std::string(kNone)), 60, 0, true},
        {"a win on six cells", testing_support::spinRecord(kBoard, win), 60, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(spinAnswer(998750, c.record));
        ASSERT_TRUE(untilStep("lines"));
        EXPECT_TRUE(h.log().contains("showChoose"));
        // Compares two truths: the early-return line must be in the log when nothing is lifted,
        // and must be absent when cells rise.
        EXPECT_EQ(h.log().contains("combination size = 0, showChoose return"), c.lifted == 0);
        EXPECT_EQ(static_cast<int>(holdersAt(3).size()), c.lifted);
        int flag = -1;
        for (int f = 1; f <= 120 && flag < 0; ++f) {
            frame();
            if (m_scene->isLineAnimating()) flag = f;
            // The positions are sampled on frame 30 only, and only in the case that lifts cells.
            if (f != 30 || c.lifted == 0) continue;
            // Half a second after the lift began the reel 2 cell stands straight above its place and
            // the reel 5 one 15 to the right.
            eng::Node* straight = nullptr;
            eng::Node* right = nullptr;
            for (eng::Node* n : holdersAt(3)) {
                // Holders are found by x alone, 406 for reel 2 and 850 for reel 5. Reel 2 has no
                // sideways sway, while reel 5 has moved to 865; both have risen 20 above their
                // cell.
                if (std::fabs(n->getPosition().x - 406) < 0.5f) straight = n;
                if (std::fabs(n->getPosition().x - (850 + 15)) < 0.5f) right = n;
            }
            ASSERT_NE(straight, nullptr);
            ASSERT_NE(right, nullptr) << "reel 5's cell moved by 15";
            EXPECT_NEAR(straight->getPosition().y, m_scene->cellPosition(2, 1).y + 20, 0.5f);
            EXPECT_NEAR(right->getPosition().y, m_scene->cellPosition(5, 1).y + 20, 0.5f);
        }
        EXPECT_EQ(flag, c.flagAfter);
    }
}

TEST_F(ThanksGivingTest, SixOfAKindLiftsItsLineWithTheWildOnTopThenWaitsThreeSeconds) {
    openOn();
    spinOn(testing_support::fixture("machines/thanksgiving/spin_thanksgiving_six_kind.json"));
    ASSERT_TRUE(untilStep("five of a kind"));
    frame();
    EXPECT_NE(h.find<KindWinLayer>(), nullptr);
    // The wild's holder sits one z order above the other five, which together make the six cells
    // of the line.
    EXPECT_EQ(holdersAt(4).size(), 1u) << "the wild";
    EXPECT_EQ(holdersAt(3).size(), 5u);
    ASSERT_TRUE(untilStep("big win"));
    EXPECT_EQ(stepAt("big win") - stepAt("five of a kind"), 180);
}

// Three scatters, marked where the board has its 13s, win ten spins. From the base game the banner
// comes after 180 frames; inside a series it comes sooner, after 150.
TEST_F(ThanksGivingTest, TheFreeSpinBannersComeAfterTheirOwnWaits) {
    const std::string sc = "[[1,0,0,0],[0,1,0,0],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0,0]]";
    const std::string board = "[[13,2,3,4],[4,13,6,7],[8,9,10,13],[1,2,3,4],[5,6,7,8],[9,10,1,2]]";
    struct Case {
        const char* name;
        const char* flag;
        int freeCount;
        const char* picture;
        int after;  // frames from the free-spin step to the banner
    };
    for (const Case& c : {Case{"won", "win_free", 0, "thanksgiving_free_awarded.png", 180},
                          Case{"more", "win_more_free", 3, "thanksgiving_more_free_awarded.png", 150}}) {
        SCOPED_TRACE(c.name);
        openOn(c.freeCount ? historyRecords("machines/thanksgiving/spin_thanksgiving_free.json")
                           : std::vector<SpinData>());
        const std::string answer = spinAnswer(
            998750, record(board, R"("scatter_matrix":)" + sc + R"(,"scatter_choose":)" + sc + R"(,"free_count":)" +
                                      std::to_string(c.freeCount + 10) + R"(,"win_free_count":10)"),
            std::string("\"") + c.flag + "\":true,");
        server.queue(spinPath(), testnet::Response::json(answer));
        // In a series the next spin starts by itself within 61 frames, so there is no button to
        // tap. The answer is queued beforehand in both cases.
        if (c.freeCount) {
            frame(61);
        } else {
            h.tap(m_scene->getBottomBar()->getSpinButton());
        }
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_TRUE(untilStep("free spins"));
        EXPECT_EQ(played("sound/free_spin_dang.mp3"), c.freeCount ? 0 : 1);
        // One highlight for each of the three marked scatters.
        EXPECT_EQ(effectCount("thanksgiving_select_anim_0.png"), 3);
        int shown = -1;
        for (int f = 0; f < 400 && shown < 0; ++f) {
            frame();
            // The flip layer can still be null while the banner is awaited, so it is tested before
            // the search. `shown` is measured from the step's own recorded frame.
            if (m_scene->getFlipLayer() &&
                h.findByResource(c.picture, m_scene->getFlipLayer()) != nullptr)
                shown = m_frame - stepAt("free spins");
        }
        EXPECT_NEAR(shown, c.after, 1);
        if (c.freeCount) continue;
        eng::Node* number = h.findByResource("thanksgiving_free_num_10.png", m_scene->getFlipLayer());
        ASSERT_NE(number, nullptr);
        // Converted to world space, so the check holds however the banner nests the number.
        EXPECT_EQ(number->convertToWorldSpaceAR(eng::Vec2()), eng::Vec2(480, 450));
    }
}

// Rows run from 0 to 3, so row 5 on reel 1 points at no cell. Only that cell is dropped; the other
// five of the six still rise.
TEST_F(ThanksGivingTest, ALineRowOffTheBoardIsSkippedAndItsOtherCellsRise) {
    openOn();
    spinOn(spinAnswer(1003750, testing_support::spinRecord(
                                   kBoard, testing_support::lineWin("[1,5,1,1,1,1]", "[1,1,1,1,1,1]"))));
    ASSERT_TRUE(untilStep("five of a kind"));
    // Both z orders are added up, so the count does not depend on which holder is placed on top.
    EXPECT_EQ(holdersAt(3).size() + holdersAt(4).size(), 5u) << "reel 1's row 5 left out";
}

}  // namespace
