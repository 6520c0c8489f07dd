// What Ocean sets on the classic template: its six reels of four rows and their block strips, its
// arrival in either look with the free-spin frame, its ticket display, the triple mark of free-spin
// lines, its finish dialog's one light and its pay table's frame under the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "OceanFixture.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/template/SlotsBottomBar.h"
#include "classic_slots/template/TicketEvent.h"
#include "classic_slots/template/WheelNotice.h"
#include "scene/Director.h"
#include "util/ServerJson.h"
#include "widgets/ZQButton.h"

using namespace ocean_test;

namespace {

// Runs the scene on a hand-stepped clock and reads its node tree, so waits are counted in frames,
// 60 to the second. A scene test opens Ocean from saved records, whose last one sets the look it
// arrives in. The spin's answer is queued before the spin is started, because the request goes out
// as soon as the reels are asked to turn. After the answer settles, the test steps frame by frame
// and compares sprite names, positions and opacities. The strip test reads the theme's data alone
// and opens no scene.
class OceanSlotsSceneTest : public OceanTest {
protected:
    // Goes through the same grid reader as the game's records, so a board is written here as the
    // server writes it, reel by reel. The parse is checked with EXPECT because gtest's ASSERT
    // macros return without a value and cannot stand in a function returning one. A free count
    // above zero makes the scene open in free spins.
    static SpinData saved(const std::string& matrix, int freeCount, std::int64_t totalWin) {
        Json::Value grid;
        EXPECT_TRUE(ServerJson::parse(matrix, grid));
        SpinData s;
        s.matrix = SpinRecordReader::readGrid(grid);
        s.freeCount = freeCount;
        s.totalWin = totalWin;
        return s;
    }
    // Sprites under the lifted cells showing a frame of the triple mark.
    std::vector<eng::Sprite*> tripleMarks() {
        // Collected afresh on each call and not owned: the pointers hold only while the scene
        // keeps those sprites, so call again after stepping frames.
        std::vector<eng::Sprite*> out;
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // the test below a plain prefix test covering whichever frame of the mark is showing.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            if (s->getResourceName().rfind("ocean_x3_anim_", 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(OceanSlotsSceneTest, EachReelRollsBlocksOfOneSymbolWithoutScatterAndReelZeroWithoutWild) {
    // A strip is one block of three cells and then blocks of four. The ten ordinary symbols make
    // 80 blocks, so reel 0 has 3 + 79 x 4 = 319 cells; ten wild blocks more give 3 + 89 x 4 = 359,
    // five more give 3 + 84 x 4 = 339. Change a block count and the length must change with it.
    const size_t lengths[] = {319, 359, 359, 339, 339, 339};
    const int wildBlocks[] = {0, 10, 10, 5, 5, 5};
    const auto& strips = OceanTheme::get().reelStrips;
    ASSERT_EQ(strips.size(), 6u);
    for (size_t reel = 0; reel < 6; ++reel) {
        SCOPED_TRACE(reel);
        const std::vector<int>& strip = strips[reel];
        // Stops the test on a wrong length, as the loop below reads four cells at a time and
        // relies on the length being 3 plus a multiple of 4.
        ASSERT_EQ(strip.size(), lengths[reel]);
        EXPECT_EQ(strip[0], strip[1]);
        EXPECT_EQ(strip[1], strip[2]);
        // After the first three cells, runs of four: every block starts where the last one ended.
        std::map<int, int> blocks;
        // The opening three cells count as one block, though they are one cell short of the
        // others.
        ++blocks[strip[0]];
        // Counts blocks by their place and not by changes of symbol, so two neighbouring blocks of
        // one symbol still count as two.
        for (size_t i = 3; i < strip.size(); i += 4) {
            for (size_t k = 1; k < 4; ++k) EXPECT_EQ(strip[i + k], strip[i]) << "cell " << i + k;
            ++blocks[strip[i]];
        }
        // Asked with count() because operator[] would insert the missing key; for the wild below
        // that insertion is harmless and gives reel 0 its expected 0.
        EXPECT_EQ(blocks.count(OceanTheme::kScatter), 0u);
        EXPECT_EQ(blocks[OceanTheme::kWild], wildBlocks[reel]);
        const int perSymbol[] = {10, 10, 10, 10, 9, 8, 7, 6, 5, 5};
        for (int id = 1; id <= 10; ++id) EXPECT_EQ(blocks[id], perSymbol[id - 1]) << "id " << id;
    }
}

TEST_F(OceanSlotsSceneTest, ArrivesInTheLookOfItsLastRecordWithTheFreeFrame) {
    struct Case {
        const char* name;
        std::vector<SpinData> records;
        const char* cellBackground;
        int freeOpacity;
        int freeMusic;
        std::int64_t win;
    };
    // The second case has a free record before its last one, yet arrives in the normal look with 0
    // on the win label: the last record's free count decides, and its total of 1200 is shown only
    // while free spins are left.
    const Case cases[] = {
        {"free count 3", {saved(kBoard, 3, 1200)}, "ocean_item_bg_free.png", 255, 1, 1200},
        {"free count 0 after free records", {saved(kBoard, 2, 900), saved(kBoard, 0, 1200)}, "ocean_item_bg.png",
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The audio log outlives a scene, so without this the free music of the first case would
        // be counted in the second.
        eng::Audio::getInstance()->clearCalls();
        openOn(c.records);
        // Six reels of four rows, one background a cell.
        ASSERT_EQ(m_scene->getItemBgs().size(), 24u);
        for (eng::Sprite* bg : m_scene->getItemBgs()) EXPECT_EQ(bg->getResourceName(), c.cellBackground);
        ASSERT_NE(m_scene->getFrameFree(), nullptr);
        EXPECT_EQ(m_scene->getFrameFree()->getResourceName(), art("frame_free.png"));
        EXPECT_EQ(m_scene->getFrameFree()->getOpacity(), c.freeOpacity);
        // Both frames lie under the cell backgrounds and the reels.
        const std::vector<eng::Node*>& drawn = m_scene->getWheelLayer()->getChildren();
        // Gives the place in the drawing order, where a smaller number lies further below. A frame
        // that is not a child of the wheel layer gets the list's size, which is less than no other
        // place, so the comparisons fail.
        const auto at = [&drawn](const eng::Node* n) {
            return std::find(drawn.begin(), drawn.end(), n) - drawn.begin();
        };
        for (eng::Sprite* frame : {m_scene->getFrame(), m_scene->getFrameFree()}) {
            EXPECT_LT(at(frame), at(m_scene->getItemBgs().front()));
            EXPECT_LT(at(frame), at(m_scene->getColumns().front()));
        }
        EXPECT_EQ(m_scene->getBgFree()->getOpacity(), c.freeOpacity);
        EXPECT_EQ(musicCalls("playBackgroundMusic", art("sound/ocean_free_bg.mp3")), c.freeMusic);
        EXPECT_EQ(m_scene->getBottomBar()->getWinLabel()->getShownValue(), c.win);
        EXPECT_EQ(m_scene->getColumns().size(), 6u);
        EXPECT_EQ(m_scene->getColumns()[5]->getPosition(), eng::Vec2(880, 363));
    }
}

TEST_F(OceanSlotsSceneTest, TheTicketDisplayHoldsBothCountsInItsBoxAndTheTimeInItsOwn) {
    openOn({saved(kBoard, 0, 0)});
    const TicketEvent* tickets = m_scene->ticketEvent();
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(tickets->getTicketNumberBg()->getPosition(), eng::Vec2(90, 628));
    EXPECT_EQ(tickets->getTicketButton()->getPosition(), eng::Vec2(5, 615));
    // With no box of its own, the count label has to hang on the ticket number's box, as the next
    // check asks.
    EXPECT_EQ(tickets->getCountBg(), nullptr);
    EXPECT_EQ(tickets->getCountLabel()->getParent(), tickets->getTicketNumberBg());
    EXPECT_EQ(tickets->getCountLabel()->getColor(), eng::Color3B(6, 0, 254));
    ASSERT_NE(tickets->getTimeBg(), nullptr);
    EXPECT_EQ(tickets->getTimeBg()->getResourceName(), "ocean_collection_number_bg.png");
    EXPECT_EQ(tickets->getTimeBg()->getPosition(), eng::Vec2(772, 628)) << "on a 960-wide window";

    // A wider window moves the time box by half of what it adds.
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    // 1136 is 176 wider than 960, and half of that is 88, so the box goes from 772 to 860. The
    // size must be set before the scene opens, since the display is placed during the opening.
    eng::Director::getInstance()->setWinSize(eng::Size(1136, window.height));
    openOn({saved(kBoard, 0, 0)});
    // The director is shared by the tests, so the old size goes back at once; the box keeps the
    // place it was given while the window was wide.
    eng::Director::getInstance()->setWinSize(window);
    EXPECT_EQ(m_scene->ticketEvent()->getTimeBg()->getPosition(), eng::Vec2(860, 628));
}

TEST_F(OceanSlotsSceneTest, LinesOfFreeSpinsCarryTheTripleMarkOnEveryChosenCellNormalLinesNone) {
    // A six-cell line through a wild on reel 2 and a scatter on reel 5.
    const std::string matrix = "[[1,2,3,4],[1,5,6,7],[11,9,10,1],[1,3,4,5],[1,7,8,9],[12,1,2,3]]";
    const std::string line = lineOf("[0,0,0,0,0,0]", "[1,1,1,1,1,1]");
    for (const bool free : {true, false}) {
        SCOPED_TRACE(free ? "free spins" : "normal play");
        openOn({saved(kBoard, free ? 3 : 0, 0)});
        // The saved record has 3 free spins left and the answer 2, the one being played taken off;
        // in normal play both are 0.
        server.queue(kSpinPath, testnet::Response::json(answerOf(
                                    record(matrix, std::string(R"("free_count":)") + (free ? "2," : "0,") + line))));
        if (free) {
            h.frames(60);  // the free spin starts by itself a second after the entrance
        } else {
            h.tap(m_scene->getBottomBar()->getSpinButton());
        }
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(untilStopped(), 0);
        // Normal play never shows a mark, so there the wait ends when the layer holds more than
        // six children. Waiting for marks alone would use up the 400 frames and fail that case.
        ASSERT_GE(until([this] { return !tripleMarks().empty() || m_scene->getAnimLayer()->getChildrenCount() > 6; },
                        400),
                  0);
        const std::vector<eng::Sprite*> marks = tripleMarks();
        if (!free) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 6u) << "every chosen cell, the wild and the scatter too";
        for (eng::Sprite* mark : marks) {
            EXPECT_EQ(mark->getZOrder(), 4);
            EXPECT_EQ(mark->getResourceName(), "ocean_x3_anim_0.png");
        }
        std::set<std::string> seen;
        // 84 frames are one full round of 14 pictures at 6 frames each, so the set fills wherever
        // in the round the sampling starts. The mark is looked up again every frame, and the empty
        // check keeps the index valid if the marks are gone.
        for (int n = 0; n < 84; ++n) {
            h.frames(1);
            if (!tripleMarks().empty()) seen.insert(tripleMarks()[0]->getResourceName());
        }
        EXPECT_EQ(seen.size(), 14u) << "14 frames of 0.1 s";
    }
}

// A lifted scatter overhangs its cell: its swaying shadow and the backing of its lifted picture are the
// scatter's own picture, where every other cell's are the cell background; the dark cover is the cell
// background for all.
TEST_F(OceanSlotsSceneTest, AScatterLiftedOnALineSwaysOverAShadowOfItsOwnShape) {
    openOn({saved(kBoard, 0, 0)});
    // The line runs along row 0: a 1 on reels 0 to 4 and the scatter on reel 5, which gives an
    // ordinary lifted cell and a scatter to compare.
    const std::string matrix = "[[1,2,3,4],[1,5,6,7],[1,9,10,1],[1,3,4,5],[1,7,8,9],[12,1,2,3]]";
    spinOn(answerOf(record(matrix, R"("free_count":0,)" + lineOf("[0,0,0,0,0,0]", "[1,1,1,1,1,1]"))));
    ASSERT_GE(until([this] { return spriteCount(m_scene->getAnimLayer(), "ocean_item_scatter_anim_0.png") > 0; }),
              0)
        << h.sceneTree();
    // The lists are compared in order, so they also fix the layering: the cover comes before the
    // shadow, and the backing before the picture on it. An opacity of 127 is the half-transparent
    // shadow.
    const struct {
        size_t reel;
        std::vector<std::string> sprites;  // the cover and the shadow, each picture with its opacity
        std::vector<std::string> lifted;   // what the swaying holder shows
    } cells[] = {
        {0, {"ocean_item_bg.png 255", "ocean_item_bg.png 127"}, {"ocean_item_bg.png", "ocean_item_1.png"}},
        {5,
         {"ocean_item_bg.png 255", "ocean_item_scatter.png 127"},
         {"ocean_item_scatter.png", "ocean_item_scatter.png"}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE("reel " + std::to_string(c.reel));
        const eng::Vec2 at = m_scene->cellPosition(c.reel, 0);
        std::vector<std::string> sprites, lifted;
        for (eng::Node* child : m_scene->getAnimLayer()->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            // A lifted cell's parts share the cell's exact position, which is how they are told
            // from those of the other five cells.
            if (!sprite || sprite->getPosition() != at) continue;
            // The cover and the shadow carry a picture of their own. The swaying holder has none,
            // so a sprite with an empty name is taken as the holder and its children are read
            // instead.
            if (!sprite->getResourceName().empty()) {
                EXPECT_EQ(sprite->getColor(), eng::Color3B(0, 0, 0)) << sprite->getResourceName();
                sprites.push_back(sprite->getResourceName() + " " + std::to_string(sprite->getOpacity()));
                continue;
            }
            for (eng::Node* inside : sprite->getChildren())
                if (auto* picture = dynamic_cast<eng::Sprite*>(inside)) lifted.push_back(picture->getResourceName());
        }
        EXPECT_EQ(sprites, c.sprites);
        EXPECT_EQ(lifted, c.lifted);
    }
    h.frames(300);
}

TEST_F(OceanSlotsSceneTest, TwoLandedScattersPlayOnTheirShownCellsAndHoldTheNextReelBack) {
    openOn({saved(kBoard, 0, 0)});
    const std::string matrix = "[[1,12,3,4],[4,5,6,7],[8,9,12,1],[2,3,4,5],[6,7,8,9],[10,1,2,3]]";
    const std::string marks = R"("scatter_matrix":[[0,1,0,0],[0,0,0,0],[0,0,1,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]])";
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(matrix, marks + R"(,"free_count":0)"))));
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    std::vector<int> landed(6, -1);
    // Gathers the tag of every landing seen on any frame, so an extra landing would show up even
    // if it came and went before the last reel stopped.
    std::set<int> tags;
    bool hiddenUnderLanding = false;
    // Samples before stepping, so the state right after the answer is seen too; 900 frames, or 15
    // s, bound the wait if a reel never stops.
    for (int frame = 0; frame < 900 && landed[5] < 0; ++frame) {
        for (size_t i = 0; i < 6; ++i)
            if (landed[i] < 0 && m_scene->getColumns()[i]->isStoped()) landed[i] = frame;
        for (eng::Node* child : m_scene->getStopAnimLayer()->getChildren()) {
            tags.insert(child->getTag());
            if (child->getTag() == 1 && !cellShown(0, 1)) hiddenUnderLanding = true;
        }
        h.frames(1);
    }
    ASSERT_GE(landed[5], 0);
    // Reel 0 row 1 gives 0 x 100 + 1 = 1, and reel 2 row 2 gives 202.
    EXPECT_EQ(tags, (std::set<int>{1, 202})) << "reel x 100 + row";
    EXPECT_FALSE(hiddenUnderLanding) << "the cell stays shown under its landing";
    EXPECT_GE(landed[3] - landed[2], 120) << "the suspense holds reel 3 back";
    // Only one scatter has landed when reel 1 stops, so reel 2 follows without the 2 s wait.
    EXPECT_LT(landed[2] - landed[1], 120);
}

// Each reel's stop sound counts the scatters landed so far; from two on, each next reel is held back
// 2 s under the light centred on it, and past the last reel nothing is held: the chain starts at
// once. A reel that reports again while its scatter still plays adds no second one.
TEST_F(OceanSlotsSceneTest, LandedScattersSoundTheirCountAndHoldBackOnlyAReelThatFollows) {
    const struct {
        const char* name;
        const char* matrix;
        const char* marks;
        std::vector<std::string> sounds;  // each reel's stop sound, after "reel_"
        std::vector<int> held;             // the reels held back under the light
    } cases[] = {
        {"reels 0 and 2", "[[1,12,3,4],[4,5,6,7],[8,9,12,1],[2,3,4,5],[6,7,8,9],[10,1,2,3]]",
         "[[0,1,0,0],[0,0,0,0],[0,0,1,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]",
         {"special_stop_0", "stop", "special_stop_1", "stop", "stop", "stop"}, {3, 4, 5}},
        {"reels 1 and 5", "[[1,2,3,4],[12,5,6,7],[8,9,10,1],[2,3,4,5],[6,7,8,9],[10,1,2,12]]",
         "[[0,0,0,0],[1,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,1]]",
         {"stop", "special_stop_0", "stop", "stop", "stop", "special_stop_1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({saved(kBoard, 0, 0)});
        spinOn(answerOf(record(c.matrix, std::string(R"("scatter_matrix":)") + c.marks + R"(,"free_count":0)")));
        std::vector<int> landed(6, -1);
        std::vector<std::string> sounds(6);
        int chainAt = -1;
        std::vector<int> held;
        bool reported = false;
        for (int frame = 0; frame < 900 && chainAt < 0; ++frame) {
            h.frames(1);
            for (size_t i = 0; i < 6; ++i) {
                if (landed[i] >= 0 || !m_scene->getColumns()[i]->isStoped()) continue;
                landed[i] = frame;
                const std::vector<std::string> files = effectFiles();
                // The log is cleared after each reel, so the last effect in it belongs to the reel
                // that has just stopped. Two reels stopping on one frame would leave the second
                // with an empty name and fail the comparison.
                sounds[i] = files.empty() ? "" : files.back().substr(std::string("sound/reel_sound/reel_").size());
                // Cuts off the four characters of the extension. For an empty name the unsigned
                // subtraction wraps to a huge length, which substr clamps, and the result stays
                // empty.
                sounds[i] = sounds[i].substr(0, sounds[i].size() - 4);
                eng::Audio::getInstance()->clearCalls();
                // The light is read on the frame reel i stops, when it must already stand on reel
                // i + 1. One left over from an earlier reel would add a second entry to the list
                // and fail it.
                for (eng::Sprite* light : spritesOf(m_scene->getAnimLayer(), "ocean_select_column_anim_0.png")) {
                    held.push_back(static_cast<int>(i) + 1);
                    ASSERT_LT(i + 1, 6u);
                    EXPECT_EQ(light->getPosition(), m_scene->getColumns()[i + 1]->getPosition()) << "reel " << i + 1;
                }
                // The scatter's reel reports again while its landing plays.
                eng::Node* playing = nullptr;
                // Whole-number division takes the reel back out of the tag: 202 / 100 is 2, and
                // 100 / 100 is 1.
                for (eng::Node* child : m_scene->getStopAnimLayer()->getChildren())
                    if (child->getTag() / 100 == static_cast<int>(i)) playing = child;
                if (reported || !playing || i + 1 >= 6) continue;
                reported = true;
                const int tag = playing->getTag();
                const size_t before = m_scene->getStopAnimLayer()->getChildrenCount();
                // Calls the handler directly, as a second stop notice would. The same node must
                // remain under its tag, so the landing is neither doubled nor replaced.
                m_scene->onWheelStoped(WheelNotice::create(static_cast<int>(i), static_cast<int>(i)));
                EXPECT_EQ(m_scene->getStopAnimLayer()->getChildrenCount(), before);
                EXPECT_EQ(m_scene->getStopAnimLayer()->getChildByTag(tag), playing);
                // Drops the repeated report's sounds, which would otherwise be in the log when the
                // next reel's sound is read.
                eng::Audio::getInstance()->clearCalls();
            }
            // Looked for after the reels on the same frame, so a chain starting as the last reel
            // lands gets the same frame number as that landing.
            if (h.log().contains("onSlotsMachineStoped")) chainAt = frame;
        }
        ASSERT_GE(chainAt, 0);
        EXPECT_TRUE(reported);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(held, c.held);
        for (int reel : c.held) EXPECT_GE(landed[reel] - landed[reel - 1], 120) << "reel " << reel << " held 2 s";
        EXPECT_LT(landed[1] - landed[0], 120);
        EXPECT_EQ(chainAt, landed[5]) << "the chain at once";
        h.frames(300);
    }
}

// A one-record answer lets the buttons hurry the six reels: the stop button tells reel i to stop
// 0.15 s x i on, auto-spin's button 0.1 s x i, the free-spin button all of them at once.
TEST_F(OceanSlotsSceneTest, TheQuickStopsReachAllSixReelsInTheirButtonsSteps) {
    // Steps are the buttons' delays in frames: 0.15 s is 9, 0.1 s is 6. The getter is kept as a
    // member pointer because the bar it is called on changes with each scene.
    const struct {
        const char* name;
        int freeSpins;  // of the saved record: free spins start by themselves
        bool autoSpin;
        ZQButton* (SlotsBottomBar::*button)() const;
        int step;  // frames from reel to reel
    } cases[] = {
        {"the stop button", 0, false, &SlotsBottomBar::getStopButton, 9},
        {"auto-spin's button", 0, true, &SlotsBottomBar::getAutoSpinButton, 6},
        {"the free-spin button", 3, false, &SlotsBottomBar::getFreeSpinButton, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openOn({saved(kBoard, c.freeSpins, 0)});
        const int left = c.freeSpins > 0 ? c.freeSpins - 1 : 0;
        server.queue(kSpinPath,
                     testnet::Response::json(answerOf(record(kBoard, R"("free_count":)" + std::to_string(left)))));
        SlotsBottomBar* bar = m_scene->getBottomBar();
        if (c.freeSpins > 0) {
            h.frames(60);  // the free spin starts by itself a second after the entrance
        } else if (c.autoSpin) {
            const eng::Vec2 at = Harness::centreOf(bar->getSpinButton());
            // Holding the spin button for 72 frames, 1.2 s, turns the press into auto-spin, where
            // a plain tap would start one spin.
            h.touchDown(at);
            h.frames(72);
            h.touchUp(at);
            ASSERT_EQ(m_scene->spinState().status, StatusAutoSpin);
        } else {
            h.tap(bar->getSpinButton());
        }
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_TRUE(m_scene->spinState().quickStop) << "one record";
        ZQButton* press = (bar->*c.button)();
        ASSERT_TRUE(press->isVisible() && press->isEnabled()) << h.sceneTree();
        h.tap(press);
        // Records when a reel leaves its rolling state, which is when it is told to stop and comes
        // before it has landed. The 60-frame window covers the longest case, where reel 5 is told
        // at frame 5 x 9 = 45.
        std::vector<int> told(6, -1);
        for (int frame = 0; frame <= 60; ++frame) {
            for (size_t i = 0; i < 6; ++i)
                if (told[i] < 0 && !m_scene->getColumns()[i]->isRolling()) told[i] = frame;
            h.frames(1);
        }
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(told[i], c.step * static_cast<int>(i), 1) << "reel " << i;
        ASSERT_GE(untilStopped(), 0);
        // Auto-spin would otherwise go on to another spin, while only one answer was queued.
        if (c.autoSpin) m_scene->onStopAutoSpin();
        h.frames(300);
    }
}

// Tickets play on their cells, fly from there with the cells shown again, and the counter's fifteen
// frames play once where the ticket button stands.
TEST_F(OceanSlotsSceneTest, TicketsFlyFromTheirCellsToTheTicketButtonWhereTheCounterPlays) {
    openOn({saved(kBoard, 0, 0)});
    spinOn(answerOf(
        record(kBoard, R"("free_count":0,"collection_count":2,)"
                       R"("collection_matrix":[[0,0,0,0],[0,0,1,0],[0,0,0,0],[0,0,0,0],[1,0,0,0],[0,0,0,0]])"),
        R"("collection":{"count":3,"max":30,"begin_time":1000,"end_time":4600,"current_time":1000,)"
        R"("ticket":5,"is_begin":false,"is_finish":false,"time_over":false,"can_use_gem":true},)"));
    // In reel order, matching the two ones in the collection matrix; the comparisons below expect
    // the sprites in this order too.
    const std::vector<eng::Vec2> cells = {m_scene->cellPosition(1, 2), m_scene->cellPosition(4, 0)};
    const auto places = [this](const std::string& frame) {
        std::vector<eng::Vec2> at;
        for (eng::Sprite* s : spritesOf(m_scene->getAnimLayer(), frame)) at.push_back(s->getPosition());
        return at;
    };
    ASSERT_GE(until([&] { return places("ocean_collection_anim_0.png").size() == 2; }), 0) << h.sceneTree();
    EXPECT_EQ(places("ocean_collection_anim_0.png"), cells);
    EXPECT_FALSE(cellShown(1, 2));
    EXPECT_FALSE(cellShown(4, 0));
    // Checked on the first frame the flying pictures appear, while they still stand exactly on
    // their cells.
    ASSERT_GE(until([&] { return places("ocean_item_collection.png").size() == 2; }, 200), 0);
    EXPECT_EQ(places("ocean_item_collection.png"), cells);
    EXPECT_TRUE(cellShown(1, 2));
    EXPECT_TRUE(cellShown(4, 0));

    TicketEvent* tickets = m_scene->ticketEvent();
    // The counter's sprite is already in the layer when the tickets set off but has no picture
    // yet, so it is known by its empty name and by being a direct child.
    eng::Sprite* arrival = nullptr;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(tickets->getCollectionLayer()))
        if (s->getResourceName().empty() && s->getParent() == tickets->getCollectionLayer()) arrival = s;
    ASSERT_NE(arrival, nullptr) << h.sceneTree();
    EXPECT_EQ(arrival->getPosition(), tickets->getTicketButton()->getPosition()) << "at the button itself";
    // Keeps the sprite alive after the layer drops it, so its missing parent can still be read
    // once the animation is over.
    const eng::RefPtr<eng::Sprite> counter(arrival);
    const std::vector<std::string> shown = picturesUntilGone(arrival);
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown.back(), "ocean_collection_ticket_anim_14.png");
    EXPECT_EQ(counter->getParent(), nullptr) << "gone once played";
    h.frames(600);
}

TEST_F(OceanSlotsSceneTest, TheFinishDialogTurnsOneLightFifteenDegreesATenth) {
    openOn({saved(kBoard, 0, 0)});
    const eng::RefPtr<ClassicCollectionDialog> finish(OceanCollectionDialog::createFinishDialog(1234, nullptr));
    std::vector<eng::Sprite*> lights;
    for (eng::Sprite* s : h.findAll<eng::Sprite>(finish.get()))
        if (s->getResourceName() == "ocean_collection_light.png") lights.push_back(s);
    ASSERT_EQ(lights.size(), 1u);
    finish->show();
    // Six frames are a tenth of a second, one step of 15 degrees; twelve make 30, which shows that
    // the turns add up.
    h.frames(6);
    EXPECT_NEAR(lights[0]->getRotation(), 15.0f, 0.5f);
    h.frames(6);
    EXPECT_NEAR(lights[0]->getRotation(), 30.0f, 0.5f);
    finish->dismiss();
    h.frames(30);
}

// Also once the pay table has been leafed to its last page and opened again on its first.
TEST_F(OceanSlotsSceneTest, ThePayTablesFrameLiesUnderItsPageBackground) {
    openOn({saved(kBoard, 0, 0)});
    // One layer serves both passes, so the second opens it with whatever the first left behind,
    // and its page index must be back at 0.
    ThemedPaytableLayer* pages = m_scene->getPaytableLayer();
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "first shown");
        h.tap(m_scene->getBottomBar()->getPaytableButton());
        h.frames(1);
        EXPECT_EQ(pages->getPageIndex(), 0);
        eng::Node* frame = h.findByResource(PlatformAPI::getExtpath() + "ocean/frame.png", pages);
        eng::Node* page = h.findByResource(PlatformAPI::getExtpath() + "ocean/ocean_paytable_bg.png", pages);
        ASSERT_TRUE(frame && page);
        // Places in a list of children can only be compared under one parent, so this has to hold
        // before the order is read.
        ASSERT_EQ(frame->getParent(), page->getParent());
        const auto& siblings = page->getParent()->getChildren();
        const auto at = [&](eng::Node* n) { return std::find(siblings.begin(), siblings.end(), n) - siblings.begin(); };
        EXPECT_LT(at(frame), at(page)) << "drawn first";
        // With equal z-orders the order among the children decides what is drawn first, so the
        // check above settles the layering.
        EXPECT_EQ(frame->getZOrder(), page->getZOrder());
        // Three taps lead from page 0 to page 3, the last, where the right button switches off.
        for (int right = 0; right < 3; ++right) h.tap(pages->getRightButton());
        EXPECT_EQ(pages->getPageIndex(), 3);
        EXPECT_FALSE(pages->getRightButton()->isEnabled());
        h.tap(pages->getBackButton());
        h.frames(1);
    }
}

}  // namespace
