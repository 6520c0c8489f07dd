// What Broadway changes on the respin family: its board and reel stops without suspense, the
// scatters holding the spin's end, every winning cell shown at once, the respin series with its
// lamps and held reels, the points meter and its collection step, the morphs into and out of free
// spins, its pay table in the panel, its answers without the ticket event, and the meter's way
// through the double-up game.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BroadwayFixture.h"
#include "classic_slots/broadway/BroadwayJackpotLayer.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/TicketEvent.h"
#include "text/BitmapLabel.h"
#include "util/Singleton.h"
#include "widgets/ZQButton.h"

using namespace broadway_test;

namespace {

// Drives the machine with prepared spin answers and checks, frame by frame at 60 a second, what
// shows and when. A test usually opens the scene with openOn, sends an answer through spinOn,
// attaches watchChain and waits with untilStep for a named step of the spin's chain. Step times
// are compared with m_frame, so frames that pass by other means than frame() have to be added to
// it by hand. The helpers here read cell colours and find sprites by picture and place, since the
// tests judge the layers by what they draw.
class BroadwaySlotsSceneTest : public BroadwayTest {
protected:
    // A missing cell or symbol reads as black, which is neither the lit 255 nor the dimmed 127, so
    // the comparison fails instead of crashing.
    eng::Color3B cellColour(int reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getColor() : eng::Color3B(0, 0, 0);
    }
    // Sprites on the effect layer showing a frame that starts with `stem`.
    int effects(const std::string& stem) {
        int n = 0;
        // rfind with position 0 can match only at the start of the name, so a stem such as
        // "broadway_select_anim_" counts a loop whichever of its frames is showing.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            n += s->getResourceName().rfind(stem, 0) == 0;
        return n;
    }
    // The sprite showing `frame` under `root` nearest `at`, or null.
    eng::Sprite* spriteAt(eng::Node* root, const std::string& frame, const eng::Vec2& at) {
        // The sprite's middle is taken from its content size and turned into world coordinates, so
        // its anchor and its parent's place do not matter; one pixel of slack absorbs rounding.
        for (eng::Sprite* s : spritesOf(root, frame)) {
            const eng::Vec2 p =
                s->convertToWorldSpace(eng::Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2));
            if (std::fabs(p.x - at.x) < 1.0f && std::fabs(p.y - at.y) < 1.0f) return s;
        }
        return nullptr;
    }
};

// Both cases open on the same board and total, so the free count alone decides the look, the
// blinking and whether a spin starts by itself.
TEST_F(BroadwaySlotsSceneTest, AHistoryInFreeSpinsOpensInTheFreeLookWithTheFrameBlinking) {
    struct Case {
        const char* name;
        int freeCount;
        const char* cellBackground;
        bool blinks;
    };
    for (const Case& c : {Case{"normal play", 0, "broadway_item_bg.png", false},
                          Case{"three free spins left", 3, "broadway_item_bg_free.png", true}}) {
        SCOPED_TRACE(c.name);
        SpinData saved;
        saved.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 1}, {2, 3, 4}, {5, 6, 7}};
        saved.freeCount = c.freeCount;
        saved.totalWin = 4321;
        openOn({saved});
        watchChain();
        std::vector<std::string> frames;
        // Thirteen samples cover two whole turns of six frames, 0 to 5 and 6 to 11, and the first
        // frame of the third, so both changes are seen.
        for (int f = 0; f < 13; ++f) {
            frames.push_back(m_scene->getFrame()->getResourceName());
            frame();
        }
        EXPECT_EQ(m_scene->getItemBgs()[0]->getResourceName(), c.cellBackground);
        if (c.blinks) {
            // frame_1 and frame_2 by turns, six frames each.
            EXPECT_EQ(frames[0] == frames[5], true);
            EXPECT_NE(frames[5], frames[6]);
            EXPECT_EQ(frames[6], frames[11]);
            EXPECT_NE(frames[11], frames[12]) << ::testing::PrintToString(frames);
            EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getValue(), 4321);
            EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
            // The first free spin a second after the entrance (opened one frame before watching).
            ASSERT_TRUE(untilStep("spin reels", 120));
            EXPECT_NEAR(stepAt("spin reels"), 59, 1);
        } else {
            for (const std::string& shown : frames) EXPECT_EQ(shown, art("frame_1.png"));
        }
        // The watcher comes off before the next case replaces the scene.
        m_scene->watchSteps(nullptr);
    }
}

// At 60 frames a second a tenth is 6 frames. The two boards differ in where the last scatter
// lands, which decides whether its one-second animation outlasts the reels.
TEST_F(BroadwaySlotsSceneTest, EachReelIsToldToStopATenthAfterTheLastReportsAndScattersHoldTheEnd) {
    struct Case {
        const char* name;
        const char* board;
        const char* scatters;
        int lastScatterReel;
        // The chain starts this long after the last reel reported.
        int chainAfterLastReel;
    };
    const Case cases[] = {
        {"reels 0 and 2: played out before reel 4 reports", "[[11,2,3],[4,5,6],[7,11,1],[2,3,4],[5,6,7]]",
         "[[1,0,0],[0,0,0],[0,1,0],[0,0,0],[0,0,0]]", 2, 0},
        {"reels 0 and 4: the chain waits for the last", "[[11,2,3],[4,5,6],[7,8,1],[2,3,4],[5,11,7]]",
         "[[1,0,0],[0,0,0],[0,0,0],[0,0,0],[0,1,0]]", 4, 60},
    };
    openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinOn(answerOf(record(c.board, std::string(R"("scatter_matrix":)") + c.scatters)));
        watchChain();
        bool hiddenUnderIt = false;
        const Stops stops = followStops([&](int) {
            // Both halves must hold in the same frame: the animation on the stop layer and the
            // board's own cell hidden. Seen at different moments they would not prove that one
            // replaces the other.
            hiddenUnderIt = hiddenUnderIt || (spriteCount(m_scene->getStopAnimLayer(), "broadway_item_scatter_anim_0.png") > 0 &&
                                              !cellShown(c.lastScatterReel, 1));
            // followStops runs the frames itself, so the clock is moved here; otherwise the
            // landing step could not be compared with the reels' frames.
            ++m_frame;
        });
        for (size_t i = 1; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stops.told[i] - stops.landed[i - 1], 6) << "0.1 s after the reel before reported";
        }
        EXPECT_EQ(played(art("sound/broadway_scatter.mp3")), 2);
        EXPECT_TRUE(hiddenUnderIt) << "each plays over its hidden cell";
        // The last one's 26 frames at 1/26 s end a second after its reel reported.
        ASSERT_TRUE(untilStep("landing", 120));
        EXPECT_EQ(stepAt("landing"), stops.landed[4] + c.chainAfterLastReel);
        // The maximum equals the landing only if the landing is no earlier than the last scatter's
        // end. With the scatter on reel 2 this is a lower bound that later reels exceed; on reel 4
        // it is the exact frame.
        EXPECT_EQ(std::max(stepAt("landing"), stops.landed[static_cast<size_t>(c.lastScatterReel)] + 60),
                  stepAt("landing"));
        EXPECT_TRUE(cellShown(c.lastScatterReel, 1));
        m_scene->watchSteps(nullptr);
        // Both cases spin on one scene, so this round is given time to play out before the next
        // answer is sent.
        frame(200);
    }

    // Stop lands every rolling reel at once.
    spinOn(answerOf(record(kBoard)));
    h.frames(10);
    // Ten frames in, the reels are still under way; a single frame after the stop none may roll,
    // so the usual tenth between reels does not apply here.
    m_scene->onStop();
    h.frames(1);
    for (SlotsColumn* reel : m_scene->getColumns()) EXPECT_FALSE(reel->isRolling());
}

// The line covers row 1 of reels 0 to 2, so exactly three cells are chosen, and the 8 among them
// tells a symbol with its own loop from those that fade.
TEST_F(BroadwaySlotsSceneTest, AWinShowsEveryChosenCellAtOnceEveryTwoSecondsUntilTheNextSpin) {
    openOn();
    // An 8 (its own loop), a 3 and a 5 on the middle row.
    spinOn(answerOf(record("[[1,8,3],[4,3,6],[7,5,1],[2,3,4],[5,6,7]]", middleLine())));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    int unlocked = -1;
    // The reference keeps the first sprite alive after its layer lets go of it, so that its parent
    // can still be read at the end.
    eng::RefPtr<eng::Sprite> firstMan;
    // 130 frames reach past the second showing at frame 120, so the checks after the loop see
    // rebuilt cells.
    for (int frame = 0; frame < 130; ++frame) {
        if (unlocked < 0 && m_scene->getBottomBar()->getSpinButton()->isEnabled()) unlocked = frame;
        if (frame == 1) {
            EXPECT_EQ(effects("broadway_select_anim_"), 3);
            EXPECT_FALSE(cellShown(0, 1));
            EXPECT_FALSE(cellShown(1, 1));
            EXPECT_TRUE(cellShown(0, 0));
            eng::Sprite* man = spriteAt(m_scene->getAnimLayer(), "broadway_item_man_anim_0.png", m_scene->cellPosition(0, 1));
            EXPECT_NE(man, nullptr) << h.sceneTree();
            firstMan = man;
            eng::Sprite* three = spriteAt(m_scene->getAnimLayer(), "broadway_item_3.png", m_scene->cellPosition(1, 1));
            EXPECT_NE(three, nullptr);
        }
        // The 3 fades over 60 frames, so at 30 it stands near 255 / 2. The loop's 27 pictures last
        // 120 frames: 30 / 120 * 27 is 6.75, which shows picture 6.
        if (frame == 30) {
            // Half way through its fade out; the 8 a quarter through its 27 frames in 2 s.
            eng::Sprite* three = spriteAt(m_scene->getAnimLayer(), "broadway_item_3.png", m_scene->cellPosition(1, 1));
            ASSERT_NE(three, nullptr);
            EXPECT_NEAR(three->getOpacity(), 127, 5);
            EXPECT_EQ(effects("broadway_item_man_anim_6.png"), 1);
        }
        h.frames(1);
    }
    EXPECT_EQ(unlocked, 60) << "with the double-up button";
    EXPECT_TRUE(m_scene->getOffers()->getDoubleButton()->isVisible());
    EXPECT_FALSE(m_scene->isLineAnimating()) << "the flag is never raised";
    // So the auto-spin and free-spin buttons start nothing while the cells show.
    const size_t spins = server.requestsTo(kSpinPath).size();
    // Both are called directly, and the request count is compared once everything has settled, so
    // even a spin that started late would be noticed.
    m_scene->onAutoSpin();
    m_scene->onFreeSpin();
    frame();
    ASSERT_TRUE(h.settle(10.0));
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), spins);
    // Built again 120 frames after the first.
    EXPECT_EQ(effects("broadway_select_anim_"), 3);
    // Still one loop and not two: each showing replaces the one before it and does not pile up on
    // it.
    EXPECT_EQ(effects("broadway_item_man_anim_"), 1);
    EXPECT_EQ(firstMan->getParent(), nullptr) << "the cells of the first showing have gone";

    // Without a win nothing shows and the buttons come back after 30 frames.
    spinOn(answerOf(record(kBoard)));
    watchChain();
    ASSERT_TRUE(untilStep("lines"));
    EXPECT_EQ(until([&] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }, 60), 30);
    EXPECT_EQ(effects("broadway_select_anim_"), 0);
}

// The two records share reels 0 and 1 and differ on reels 2 to 4. Frames are counted from the
// "respin" step: the show fills the first 300, then the reels start, are told to stop and the
// chain goes on to "collection".
TEST_F(BroadwaySlotsSceneTest, TwoRecordsRunTheBigRespinShowThenOneRespinOfReelsOneToFour) {
    struct Case {
        const char* name;
        const char* reel1;    // record 0's reel 1 (counted from 0)
        int heldCopies;       // held-symbol drawings after the landing of record 0
        bool reelHeld;
    };
    const Case cases[] = {
        {"three 9s", "[9,9,9]", 0, true},
        {"a 9 and a 10", "[9,3,10]", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case also empties the log and the audio calls, which the counts of
        // sounds below rely on starting from nothing.
        openOn();
        const std::string first = std::string("[[9,9,9],") + c.reel1 + ",[1,2,3],[4,5,6],[7,8,1]]";
        const std::string second = std::string("[[9,9,9],") + c.reel1 + ",[2,3,4],[5,6,7],[8,1,2]]";
        spinOn(answerOf(record(first) + "," + record(second)));
        watchChain();
        ASSERT_TRUE(untilStep("respin"));
        const float reel0 = m_scene->getColumns()[0]->getPosition().y;
        std::map<int, int> respinSounds;
        int toldFirst = -1;
        int toldLast = -1;
        int longIcon = -1;
        int collectionAt = -1;
        // The loop ends at the "collection" step; the limit of 600 stops a series that never
        // finishes from hanging the test.
        for (int frame = 0; frame < 600 && collectionAt < 0; ++frame) {
            if (frame == 1) {
                EXPECT_EQ(spriteCount(m_scene->getRespinLayer(), "broadway_item_respin_anim_0.png"), 3)
                    << "the three respin pictures on reel 0, on their first frame";
                EXPECT_EQ(played(art("sound/broadway_respin_icon.mp3")), 3);
                // Each held symbol is drawn twice, so the mixed reel with its 9 and its 10 gives 4
                // sprites. A reel of three 9s is held whole and gives none.
                EXPECT_EQ(spriteCount(m_scene->getHeldLayer(), "broadway_item_respin.png") +
                              spriteCount(m_scene->getHeldLayer(), "broadway_item_wild.png"),
                          2 * c.heldCopies)
                    << "a held copy and its glow";
                EXPECT_EQ(m_scene->isHeld(1), c.reelHeld);
                eng::Sprite* loop = spriteAt(m_scene->getRespinLayer(), "broadway_item_long_respin_anim_0.png",
                                             m_scene->cellPosition(1, 1));
                EXPECT_EQ(loop != nullptr, c.reelHeld);
            }
            // Lamps and beams turn 90 degrees in the first second, with the outer beams going
            // opposite ways.
            if (frame == 60) {
                EXPECT_EQ(m_scene->getBeams()[0]->getOpacity(), 255) << "beams in over 60 frames";
                EXPECT_NEAR(m_scene->getLamps()[0]->getRotation(), 90, 0.5);
                EXPECT_NEAR(m_scene->getBeams()[1]->getRotation(), 90, 0.5);
                EXPECT_NEAR(m_scene->getBeams()[2]->getRotation(), -90, 0.5);
            }
            if (frame == 180) {
                EXPECT_NEAR(m_scene->getLamps()[1]->getRotation(), -90, 0.5);
            }
            if (longIcon < 0 && played(art("sound/broadway_long_respin_icon.mp3")) > 0) longIcon = frame;
            // The map keeps the frame at which this log line was first counted once, twice and so
            // on. Four entries 12 frames apart, from 300 to 336, are the starts of four reels 0.2
            // s after one another.
            const int heard = static_cast<int>(h.log().count("No music yet"));
            if (heard > static_cast<int>(respinSounds.size())) respinSounds[heard] = frame;
            // Reel 1 also stood still before the respin, so the index must be 1 for its stillness
            // to mean that it was stopped again.
            if (toldFirst < 0 && m_scene->respinIndex() == 1 && !m_scene->getColumns()[1]->isRolling())
                toldFirst = frame;
            if (toldLast < 0 && m_scene->respinIndex() == 1 && !m_scene->getColumns()[4]->isRolling()) {
                toldLast = frame;
                // Dimmed while the respin runs: every cell background, and symbols but 9 and 10.
                EXPECT_EQ(m_scene->getItemBgs()[0]->getColor(), eng::Color3B(127, 127, 127));
                // The second record has a 2 at the top of reel 2 and a 9 at the top of reel 0, one
                // symbol that dims and one that stays lit.
                EXPECT_EQ(cellColour(2, 0), eng::Color3B(127, 127, 127)) << "a 2";
                EXPECT_EQ(cellColour(0, 0), eng::Color3B(255, 255, 255)) << "a 9";
            }
            if (stepAt("collection") >= 0) collectionAt = frame;
            EXPECT_FALSE(m_scene->getColumns()[0]->isRolling()) << "reel 0 never rolls again";
            // The loop's own counter is called frame and hides the fixture's method, hence the
            // this->.
            this->frame();
        }
        EXPECT_EQ(longIcon, 120);
        EXPECT_EQ(respinSounds, (std::map<int, int>{{1, 300}, {2, 312}, {3, 324}, {4, 336}}));
        // The last reel starts at 336, so reel 1 is stopped at 408 and reel 4 at 444. The 36
        // frames between them are three gaps of 12, the same spacing as the starts.
        EXPECT_EQ(toldFirst - 336, 72);
        EXPECT_EQ(toldLast - 336, 108);
        EXPECT_GT(collectionAt, toldLast);
        EXPECT_EQ(m_scene->getItemBgs()[14]->getColor(), eng::Color3B(255, 255, 255)) << "lit again";
        EXPECT_EQ(cellColour(2, 0), eng::Color3B(255, 255, 255));
        EXPECT_TRUE(m_scene->spinState().quickStop);
        EXPECT_EQ(m_scene->getColumns()[0]->getPosition().y, reel0);
    }
}

// Two collection symbols on reels 0 and 3 of the last record.
const char* const kCollectionBoard = "[[1,100,3],[4,5,6],[7,8,1],[2,100,4],[5,6,7]]";
// The marks stand on row 1 of reels 0 and 3, exactly where the board has its two 100s, and the
// count agrees with them.
const char* const kCollected =
    R"("collection_matrix":[[0,1,0],[0,0,0],[0,0,0],[0,1,0],[0,0,0]],"collection_count":2)";

// The points depend on the bet and come from the meter's own table, while the pool, the score and
// the bar come from its totals.
TEST_F(BroadwaySlotsSceneTest, TheMeterShowsTheRecordsNumbersInSixtyFourBitsAndFollowsTheBet) {
    openOn();
    frame(24);
    EXPECT_EQ(points(), "1");
    EXPECT_EQ(pool(), "$  250,000");
    EXPECT_EQ(score(), "12/50");
    // 12 of 50 points is 24 %, read after 24 frames so that the bar has finished filling.
    EXPECT_NEAR(bar(), 24, 0.01);
    EXPECT_EQ(m_scene->getMeterIcon()->getPosition(), eng::Vec2(60, 165));
    // The score at the bar's right end, inside it; the bar centred on the frame, 10 px left.
    const eng::Size frameSize = m_scene->getFrame()->getContentSize();
    EXPECT_EQ(m_scene->getProgress()->getPosition(), eng::Vec2(frameSize.width / 2 - 10, 55));
    const eng::Size barSize = m_scene->getProgress()->getContentSize();
    EXPECT_EQ(m_scene->getScoreLabel()->getPosition(), eng::Vec2(barSize.width - 80, barSize.height / 2 - 2));
    EXPECT_EQ(m_scene->getRewardLabel()->getPosition(), eng::Vec2(frameSize.width - 150, 53));

    struct Bet {
        int perLine;
        const char* points;
        bool unknown;
    };
    // A bet of 50 is in the meter's table and gives 2 points. A bet of 100 is not, so the label
    // falls back to 0 and a failed check is logged.
    for (const Bet& bet : {Bet{50, "2", false}, Bet{100, "0", true}}) {
        SCOPED_TRACE(bet.perLine);
        h.log().clear();
        m_scene->onBetSelected(bet.perLine);
        // The peak is collected over the whole animation because the label is back at its normal
        // size when the loop ends.
        float peak = 0;
        for (int f = 0; f < 48; ++f) {
            frame();
            peak = std::max(peak, m_scene->getPointsLabel()->getScale());
        }
        EXPECT_NEAR(peak, 2.5f, 0.01f);
        EXPECT_FLOAT_EQ(m_scene->getPointsLabel()->getScale(), 1.0f) << "back in 48 frames";
        EXPECT_EQ(points(), bet.points);
        EXPECT_EQ(h.log().contains("Assert failed: 不存在该赔率"), bet.unknown);
    }

    // A history without a meter, and one past 32 bits.
    BroadwayJackpot big = openingMeter();
    big.count = 3000000001;
    big.max = 4000000000;
    big.jackpotPool = 3000000000;
    struct Opening {
        const char* name;
        BroadwayJackpot meter;
        const char* points;
        const char* pool;
        const char* score;
        float bar;
    };
    // A default meter has no maximum to divide by, so the score reads NAN and the bar stays at 0.
    for (const Opening& o : {Opening{"none", BroadwayJackpot(), "0", "$  0", "NAN", 0},
                             Opening{"past 32 bits", big, "1", "$  3,000,000,000", "3,000,000,001/4,000,000,000", 75}}) {
        SCOPED_TRACE(o.name);
        openOn({}, o.meter);
        frame(24);
        EXPECT_EQ(points(), o.points);
        EXPECT_EQ(pool(), o.pool);
        EXPECT_EQ(score(), o.score);
        EXPECT_NEAR(bar(), o.bar, 0.01);
    }
}

// Frames are counted from the "collection" step: symbols rest until 60, fly until 120, the sound
// follows at 126, the numbers change at 222 and the chain moves on at 246.
TEST_F(BroadwaySlotsSceneTest, LandedCollectionSymbolsFlyIntoTheMeterWhichRefreshesBeforeTheLevelUp) {
    openOn();
    frame(24);
    const std::string meter =
        R"({"count":14,"max":50,"last_max":50,"jackpot_pool":250075,"bet_to_collection":{"25":1,"50":2}})";
    spinOn(answerOf(record(kCollectionBoard, kCollected), meter));
    watchChain();
    ASSERT_TRUE(untilStep("collection"));
    const int start = m_frame;
    int sound = -1;
    int refreshed = -1;
    std::vector<eng::Sprite*> flying;
    for (int f = 0; f <= 260; ++f) {
        if (f == 0) {
            EXPECT_EQ(played("sound/win_collection.mp3"), 1);
            // The pointers are taken once and used again at frames 60 and 119, while the symbols
            // are still on their way.
            flying = spritesOf(m_scene->getLampLayer(), "broadway_item_collection.png");
            ASSERT_EQ(flying.size(), 3u) << "two symbols beside the meter's icon";
        }
        if (f == 60) {
            EXPECT_EQ(flying[1]->getPosition(), m_scene->getLampLayer()->convertToNodeSpace(m_scene->cellPosition(0, 1)))
                << "still on its cell";
        }
        // The flight has shrunk the symbol to about a tenth and brought it close to the meter's
        // icon at (60, 165).
        if (f == 119) {
            // A frame short of the end of its 1 s flight.
            EXPECT_NEAR(flying[1]->getPosition().x, 60, 6);
            EXPECT_NEAR(flying[1]->getPosition().y, 150, 6);
            EXPECT_NEAR(flying[1]->getScale(), 0.1f, 0.03f);
        }
        if (sound < 0 && played(art("sound/broadway_collection.mp3")) > 0) sound = f;
        if (refreshed < 0 && score() == "14/50") refreshed = f;
        frame();
    }
    EXPECT_EQ(sound, 126);
    EXPECT_EQ(refreshed, 222) << "3.7 s after the symbols began to fly";
    EXPECT_EQ(pool(), "$  250,075");
    EXPECT_NEAR(stepAt("level-up") - start, 246, 1) << "0.4 s after the refresh";
    EXPECT_EQ(spriteCount(m_scene->getLampLayer(), "broadway_item_collection.png"), 1) << "the icon alone";

    // Without a collection symbol the level-up follows at once and the meter stands.
    frame(60);
    // This answer does carry new numbers, a count of 20 and a pool of 1, but without a collected
    // symbol the shown score must not take them over.
    spinOn(answerOf(record(kBoard), R"({"count":20,"max":50,"last_max":50,"jackpot_pool":1})"));
    watchChain();
    ASSERT_TRUE(untilStep("collection"));
    EXPECT_EQ(stepAt("level-up"), stepAt("collection"));
    EXPECT_EQ(score(), "14/50");
}

// The answer holds two maxima: the bar is first filled against last_max, 50/50, and only after the
// collect press does the meter move to the new round, 3/60.
TEST_F(BroadwaySlotsSceneTest, AWonJackpotFillsTheBarOpensTheOverlayAndRefreshesTheMeterOnceCollected) {
    openOn();
    frame(24);
    const std::string won =
        R"({"win":true,"jackpot_win":250000,"count":3,"max":60,"last_max":50,"jackpot_pool":1000,"bet_to_collection":{"25":1}})";
    std::string answer = answerOf(record(kCollectionBoard, kCollected), won);
    // The balance written by answerOf becomes 999,250 + 250,000 = 1,249,250, so the credits can
    // match only if the prize reached them.
    answer.replace(answer.find("999250"), 6, "1249250");
    spinOn(answer);
    watchChain();
    ASSERT_TRUE(untilStep("collection"));
    // 222 frames is the moment at which an ordinary collection would refresh the meter; with a
    // jackpot the fill happens there instead.
    frame(222);
    EXPECT_EQ(played(art("sound/broadway_jackpot.mp3")), 1);
    EXPECT_EQ(score(), "50/50");
    const int filled = m_frame;
    const int shown = until([&] { return h.find<BroadwayJackpotLayer>() != nullptr; }, 60);
    // until returns the frames it let pass without moving the clock, so they are added here to
    // keep later step times right.
    m_frame += shown;
    EXPECT_NEAR(shown, 24, 1) << "the overlay 0.4 s on";
    EXPECT_FLOAT_EQ(bar(), 100);
    auto* overlay = h.find<BroadwayJackpotLayer>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(m_frame, filled);
    // Each tick moves the count; the 120th lands on the prize.
    int ticks = overlay->getShown() > 0 ? 1 : 0;
    // Only frames that change the number count as ticks, and the limit of 200 ends the loop if the
    // text never reaches the prize.
    for (double last = overlay->getShown(); overlay->getAmountLabel()->getString() != "$ 250,000" && ticks < 200;) {
        frame();
        if (overlay->getShown() != last) ++ticks;
        last = overlay->getShown();
    }
    EXPECT_EQ(ticks, 120);
    EXPECT_EQ(stepAt("level-up"), -1) << "the chain waits for the collect button";

    h.tap(overlay->getCollectButton());
    frame(59);
    EXPECT_NE(h.find<BroadwayJackpotLayer>(), nullptr) << "60 frames of fades";
    frame(1);
    EXPECT_EQ(h.find<BroadwayJackpotLayer>(), nullptr);
    EXPECT_EQ(m_scene->getBottomBar()->getCreditsLabel()->getValue(), 1249250) << "credits synced";
    // The 0.2 s wait is 12 frames: after 11 the bar still stands full, and the twelfth brings the
    // new score.
    frame(11);
    EXPECT_FLOAT_EQ(bar(), 100);
    frame(1);
    EXPECT_EQ(score(), "3/60") << "the answer's meter, 0.2 s on";
    EXPECT_NEAR(stepAt("level-up"), m_frame, 1);
    frame(24);
    // 3 of 60 is 5 %, reached after the same 24 frames of filling as at the opening.
    EXPECT_NEAR(bar(), 5, 0.01) << "from 0 % to the answer's share";
}

// The meter has to survive the machine's scene being replaced, so it travels in the shared
// DoubleDataCenter.
TEST_F(BroadwaySlotsSceneTest, TheDoubleUpGameKeepsTheMeterAndItsReturnShowsIt) {
    openOn();
    DoubleDataCenter* kept = Singleton<DoubleDataCenter>::getInstance();
    // The holder is a singleton that outlives a test, so it is emptied here and again at the end
    // to keep one test's meter out of another's.
    kept->resetForTest();
    m_scene->onDouble();
    EXPECT_EQ(kept->jackpotCount, 12);
    EXPECT_EQ(kept->jackpotMax, 50);
    EXPECT_EQ(kept->jackpotPool, 250000);
    EXPECT_EQ(kept->pointsPerBet, (std::map<int, int>{{25, 1}, {50, 2}}));
    frame(60);
    // The row's way back rebuilds the machine with what the holder kept.
    SlotsSceneData data;
    // Only the win is put into the scene's data; the meter shown afterwards can come from nowhere
    // but the holder.
    data.refreshWin = 500;
    eng::Scene* back = MachineTable::afterDouble(18, data, broadway);
    ASSERT_NE(back, nullptr);
    m_scene = stageMachine<BroadwaySlotsScene>(back, 30);
    ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
    EXPECT_EQ(score(), "12/50");
    EXPECT_EQ(pool(), "$  250,000");
    kept->resetForTest();
}

// Three answers are queued in the order the machine asks for them: the spin that awards ten free
// spins, one that adds five, and the last of the series. After the first tap and one touch on the
// banner the machine goes on by itself.
TEST_F(BroadwaySlotsSceneTest, FreeSpinsAreEnteredAndLeftByAMorphOfTheBoard) {
    openOn();
    server.queue(kSpinPath, "machines/broadway/spin_broadway_free.json");
    // A free spin that wins five more, then the last.
    server.queue(kSpinPath, testnet::Response::json(answerOf(
                                record("[[11,2,3],[4,5,6],[7,11,1],[2,3,4],[5,6,11]]",
                                       R"("free_count":5,"win_free_count":5,"scatter_matrix":[[1,0,0],[0,0,0],[0,1,0],[0,0,0],[0,0,1]],"scatter_choose":[[1,0,0],[0,0,0],[0,1,0],[0,0,0],[0,0,1]])"),
                                kJackpot, R"("win_more_free":true,)")));
    server.queue(kSpinPath, "machines/broadway/spin_broadway_free_last.json");
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    // Gives null both without a flip layer and without the picture, so it can be polled while the
    // layer comes and goes.
    const auto flipPicture = [&](const std::string& frame) -> eng::Sprite* {
        const std::vector<eng::Sprite*> found =
            m_scene->getFlipLayer() ? spritesOf(m_scene->getFlipLayer(), frame) : std::vector<eng::Sprite*>();
        return found.empty() ? nullptr : found.front();
    };
    ASSERT_GE(until([&] { return flipPicture("broadway_free_awarded.png") != nullptr; }, 900), 0);
    EXPECT_EQ(played(art("sound/broadway_enter_free_spin.mp3")), 1);
    EXPECT_EQ(flipPicture("broadway_free_awarded.png")->getPosition(), eng::Vec2(480, 350));
    ASSERT_NE(flipPicture("broadway_free_num_10.png"), nullptr);
    EXPECT_EQ(flipPicture("broadway_free_num_10.png")->getPosition(), eng::Vec2(480, 480));

    // The touch: 1.5 s shrinking, the far side, 1.5 s growing and the bounce; the free spin 1 s on.
    frame(10);
    h.tap(h.find<ZQButton>(m_scene->getFlipLayer()));
    EXPECT_EQ(played("sound/speed_up.mp3"), 1);
    // Half of the 90 shrinking frames leaves the layer at half its size, with the near side still
    // showing.
    frame(45);
    EXPECT_NEAR(m_scene->getFlipLayer()->getScale(), 0.5f, 0.02f);
    eng::Sprite* nearSide = flipPicture(art("frame_1.png"));
    ASSERT_NE(nearSide, nullptr);
    EXPECT_FLOAT_EQ(nearSide->getScaleX(), 1.0f);
    // Now 105 frames after the touch, 15 into the growing half, where the far side has taken over.
    frame(60);
    eng::Sprite* farSide = flipPicture(art("frame_1.png"));
    ASSERT_NE(farSide, nullptr);
    EXPECT_FLOAT_EQ(farSide->getScaleX(), -1.0f) << "the frame mirrored in the second half";
    const int ended = until([&] { return h.log().contains("morph2") || m_scene->spinState().status == StatusFreeSpin; }, 200);
    // 105 frames have already passed since the touch; 90 shrinking, 90 growing and 15 of bounce
    // make 195.
    EXPECT_NEAR(ended + 105, 195, 1) << "3.25 s in all";
    watchChain();
    for (size_t reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 3; ++row) {
            // The board shown after the morph is drawn at random from 1 to 9, so no scatter, wild
            // or collection symbol may appear on it; 9 has its picture under the name "respin".
            const int id = m_scene->getRandomColumns()[reel][static_cast<size_t>(row)];
            EXPECT_TRUE(id >= 1 && id <= 9) << id;
            EXPECT_EQ(symbolAt(static_cast<int>(reel), row), "broadway_item_" + std::string(id == 9 ? "respin" : std::to_string(id)) + ".png");
        }
    }
    // The clock restarts at the end of the morph, so the step's time reads directly as the wait
    // before the free spin.
    m_frame = 0;
    ASSERT_TRUE(untilStep("spin reels", 120));
    EXPECT_NEAR(stepAt("spin reels"), 60, 1) << "the free spin a second on";

    // More free spins: their banner for 2 s.
    ASSERT_GE(until([&] { return flipPicture("broadway_more_free_awarded.png") != nullptr; }, 900), 0);
    EXPECT_EQ(flipPicture("broadway_more_free_awarded.png")->getPosition(), eng::Vec2(480, 320));
    // The banner's life is measured from its first frame to its removal: 120 frames.
    EXPECT_NEAR(until([&] { return flipPicture("broadway_more_free_awarded.png") == nullptr; }, 300), 120, 1);

    // Out: the summary counts the total in 2 s, the morph starts at 4 s and ends 3.25 s later.
    ASSERT_GE(until([&] { return flipPicture("ui/credits_won.png") != nullptr; }, 1800), 0);
    // Sounds and log lines from the way in are dropped, so the ones awaited below can only belong
    // to the way out.
    eng::Audio::getInstance()->clearCalls();
    h.log().clear();
    const int counted = until([&] { return h.findByText("$ 12,345", m_scene->getFlipLayer()) != nullptr; }, 200);
    EXPECT_NEAR(counted, 120, 2) << "counted in 2 s";
    // The second wait starts where the count ended, so the two are added: about 120 and 120 make
    // the 4 s.
    EXPECT_NEAR(counted + until([&] { return played("sound/speed_down.mp3") > 0; }, 200), 240, 1)
        << "the morph back 4 s after the summary";
    EXPECT_NEAR(until([&] { return h.log().contains("morph2NormalEnd"); }, 300), 195, 1);
    EXPECT_EQ(symbolAt(0, 0), "broadway_item_scatter.png") << "the history's board";
    EXPECT_EQ(symbolAt(1, 0), "broadway_item_4.png");
    // This stem matches the still scatter picture as well as its animation frames; half a second
    // later the longer stem proves that all three are animating.
    EXPECT_EQ(effects("broadway_item_scatter"), 3) << "the scatters that won the series loop";
    frame(30);
    EXPECT_EQ(effects("broadway_item_scatter_anim_"), 3);
    EXPECT_EQ(m_scene->spinState().status, StatusNormal);
}

// The buttons and the page hang on the panel, so their places are measured from its corner and
// from half its width, not from the screen.
TEST_F(BroadwaySlotsSceneTest, ThePayTableLeafsThroughThreePagesLaidOnItsPanel) {
    openOn();
    m_scene->onHelp();
    ThemedPaytableLayer* table = m_scene->getPaytableLayer();
    ASSERT_TRUE(table->isShown());
    const std::vector<eng::Sprite*> panels = spritesOf(table, art("broadway_paytable_bg.png"));
    ASSERT_EQ(panels.size(), 1u);
    eng::Sprite* panel = panels.front();
    EXPECT_EQ(panel->getPosition(), eng::Vec2(484, 365));
    const float middle = panel->getContentSize().width / 2;
    EXPECT_EQ(table->getLeftButton()->getParent(), panel);
    EXPECT_EQ(table->getLeftButton()->getPosition(), eng::Vec2(middle - 200, 87));
    EXPECT_EQ(table->getRightButton()->getPosition(), eng::Vec2(middle + 200, 87));
    EXPECT_EQ(table->getBackButton()->getPosition(), eng::Vec2(middle, 87));
    EXPECT_EQ(table->getPageSprite()->getPosition(), eng::Vec2(middle, 335));
    EXPECT_TRUE(spritesOf(table, art("frame.png")).empty()) << "no frame over the pages";

    struct Press {
        bool right;
        int page;
        bool leftOn;
        bool rightOn;
    };
    // The third press asks for a page past the last one and must leave both the page and the
    // buttons as they were.
    const Press presses[] = {{true, 1, true, true}, {true, 2, true, false}, {true, 2, true, false},
                             {false, 1, true, true}, {false, 0, false, true}};
    for (const Press& p : presses) {
        if (p.right) {
            // The action is called directly, so a disabled button does not block it and the page
            // limit itself is put to the test.
            table->rightAction(nullptr);
        } else {
            table->leftAction(nullptr);
        }
        EXPECT_EQ(table->getPageIndex(), p.page);
        EXPECT_EQ(table->getLeftButton()->isEnabled(), p.leftOn);
        EXPECT_EQ(table->getRightButton()->isEnabled(), p.rightOn);
        EXPECT_EQ(table->getPageSprite()->getResourceName(),
                  art("broadway_paytable_" + std::to_string(p.page) + ".png"));
    }
}

// The answer carries a full ticket collection, yet neither the stored end time nor the screen may
// change because of it; the spin counter is the one setting that moves.
TEST_F(BroadwaySlotsSceneTest, WithoutTheTicketEventAnAnswersCollectionShowsNothingAndEachSpinCountsForTheAdvert) {
    openOn();
    EXPECT_EQ(m_scene->ticketEvent(), nullptr);
    // A known 0 is stored first, so the answer's end_time of 999 would be noticed if it were
    // saved.
    h.settings().setIntegerForKey("game_18_end_time", 0);
    const std::string collection =
        R"("collection":{"begin_time":1,"current_time":2,"end_time":999,"is_begin":true,"total_ticket":55,"max":10},)";
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        // Read anew before each spin, so the check is for a step of one and does not depend on
        // what the setting held before.
        const std::int64_t counted = h.settings().getIntegerForKey("spin_count");
        spinOn(answerOf(record(kBoard), kJackpot, collection));
        watchChain();
        ASSERT_TRUE(untilStep("lines"));
        EXPECT_EQ(h.settings().getIntegerForKey("spin_count"), counted + 1);
        EXPECT_EQ(h.settings().getIntegerForKey("game_18_end_time"), 0);
        EXPECT_EQ(h.findByResource("aladdin_collection_ticket_number_bg.png"), nullptr);
        EXPECT_EQ(h.find<ClassicCollectionDialog>(), nullptr);
        frame(60);
    }
    // The dialogs it carries take the app's own Aladdin atlas.
    h.log().clear();
    BroadwayCollectionDialog* over = BroadwayCollectionDialog::createOverDialog(nullptr);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(h.log().contains("ui/aladdin/aladdin_collection.plist"));
    EXPECT_NE(h.findByResource("aladdin_collection_time_over_title.png", over), nullptr);
}

}  // namespace
