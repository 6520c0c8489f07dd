// What China changes on the classic template: its six reels and strips with the giant picture, the
// stop order of reel 0, reels 1 to 4 together and reel 5 with no suspense pause, scatters landing
// on shown cells, the block's tiles turning wild for the line presentation, six of a kind, its
// free-spin award and flip, its outer columns of more entries than they show, and its pay table.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChinaFixture.h"
#include "Vibrations.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/template/TicketEvent.h"
#include "text/TextLabel.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"
#include "util/ServerJson.h"
#include "widgets/ZQButton.h"

using namespace china_test;
using testing_support::Vibrations;

namespace {

// The whole block on reels 1 to 4, tile (i - 1) + 4 q on reel i and row q.
const char* const kBlockBoard = "[[1,2,3],[30,34,38,42],[31,35,39,43],[32,36,40,44],[33,37,41,45],[4,5,6]]";

// Valid for reels 1 to 4 and rows 0 to 3, the cells the block can cover. Reel 2, row 3 gives 2 - 1
// + 12 = 13, so "big_item_13.png", which is the id 43 standing there in kBlockBoard less the first
// tile's id, 30.
std::string tile(int reel, int row) { return "big_item_" + std::to_string(reel - 1 + 4 * row) + ".png"; }

// Adds frame-by-frame observers to the China fixture. The tests queue an answer, spin, and let
// these helpers step the frames while they record when reels stop and when the steps of the
// presentation begin.
class ChinaSlotsSceneTest : public ChinaTest {
protected:
    // When each reel was told to stop (stopped rolling) and when it landed, in frames from the frame
    // the answer was handled; `during` runs before each frame with the frame's number.
    struct Stops {
        // Both lists hold -1 for an event not seen yet, so a reel that does not stop within the
        // watched frames fails a comparison with a real frame number.
        std::vector<int> told = std::vector<int>(6, -1);
        std::vector<int> landed = std::vector<int>(6, -1);
    };
    // Call it while the reels still roll: a reel already at rest would be recorded as told at
    // frame 0. Each pass runs `during`, samples the reels and only then advances, so something
    // pressed at frame 10 is visible in the sample of frame 10 if it acts at once.
    Stops followStops(const std::function<void(int)>& during = nullptr) {
        Stops s;
        for (int frame = 0; frame < 600; ++frame) {
            if (during) during(frame);
            for (size_t i = 0; i < 6; ++i) {
                SlotsColumn* reel = m_scene->getColumns()[i];
                // The first frame seen is kept; later passes leave a recorded value alone, so the
                // numbers are the earliest ones.
                if (s.told[i] < 0 && !reel->isRolling()) s.told[i] = frame;
                if (s.landed[i] < 0 && reel->isStoped()) s.landed[i] = frame;
            }
            // Reel 5 is the last to land in the expected order; asking for reel 0 as well keeps
            // the loop going if that order is broken. After 600 frames it gives up and leaves -1
            // in place.
            if (s.landed[5] >= 0 && s.landed[0] >= 0) break;
            h.frames(1);
        }
        return s;
    }
    // The sprites under `node` on a frame whose name starts with `stem`.
    int framesOf(eng::Node* node, const std::string& stem) {
        int n = 0;
        // `rfind(stem, 0)` can match only at position 0, so this is a prefix test, and the boolean
        // adds 1 for each sprite that passes it.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(node)) n += s->getResourceName().rfind(stem, 0) == 0;
        return n;
    }
    // Frames from now at which the chain's steps start.
    std::map<std::string, int> stepFrames(int limit) {
        // Filled by the watcher below while the loop steps the scene. The watcher captures `frame`
        // by reference, so it reads the loop's current number, and a step that does not start
        // within `limit` frames has no entry; look it up with `count` before `at`.
        std::map<std::string, int> at;
        int frame = 0;
        m_scene->watchSteps([&](const std::string& list, const std::string& step) {
            // Steps of other lists are ignored, and a step that runs again keeps its first frame.
            if (list == "chain" && !at.count(step)) at[step] = frame;
        });
        for (; frame < limit; ++frame) h.frames(1);
        // The watcher refers to locals of this function, so it has to be removed before they go
        // out of scope.
        m_scene->watchSteps(nullptr);
        return at;
    }
    static std::vector<SpinData> history(const std::string& matrix) {
        // Goes through the reader for grids, so a column keeps the length written in the text,
        // four entries on an outer reel included. Only the matrix of the record is filled in.
        Json::Value grid;
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns one.
        EXPECT_TRUE(ServerJson::parse(matrix, grid));
        SpinData saved;
        saved.matrix = SpinRecordReader::readGrid(grid);
        return {saved};
    }
};

TEST_F(ChinaSlotsSceneTest, AFirstVisitShowsTheWholePictureBetweenReelsOfThreeTwoOne) {
    // With no records the machine has no last board to restore, so what shows is its own opening
    // arrangement.
    openOn();
    const std::vector<SlotsColumn*>& reels = m_scene->getColumns();
    ASSERT_EQ(reels.size(), 6u);
    EXPECT_EQ(m_scene->getLinesCount(), 60);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The reels stand 152 apart from x = 100, which puts reel 5 at 100 + 5 * 152 = 860.
        EXPECT_EQ(reels[static_cast<size_t>(i)]->getPosition(), eng::Vec2(100 + 152 * static_cast<float>(i), 362));
        const bool outer = i == 0 || i == 5;
        ASSERT_EQ(reels[static_cast<size_t>(i)]->getRows(), outer ? 3 : 4);
        // Row 0 is the top row and y grows upwards, so the difference is positive and equals the
        // height of one cell.
        const float cell = reels[static_cast<size_t>(i)]->getItemPosition(0).y -
                           reels[static_cast<size_t>(i)]->getItemPosition(1).y;
        EXPECT_FLOAT_EQ(cell, outer ? 123.0f : 123.5f);
        if (outer) {
            EXPECT_EQ(reelPictures(i),
                      (std::vector<std::string>{"china_item_3.png", "china_item_2.png", "china_item_1.png"}));
        } else {
            for (int row = 0; row < 4; ++row) EXPECT_EQ(symbolAt(i, row), tile(i, row)) << "row " << row;
        }
    }
    // One background for each shown cell: 3 + 4 * 4 + 3 = 22.
    EXPECT_EQ(m_scene->getItemBgs().size(), 22u);
}

TEST_F(ChinaSlotsSceneTest, ReelZeroStopsFirstTheMiddleFourTogetherThenReelFiveAndAQuickStopHurriesTheFourOnce) {
    // Two scatters, on reels 0 and 1, land before the later reels stop. The timings expected below
    // are the same as for a plain spin, which is how the lack of a suspense pause is proved.
    const std::string scatters =
        record("[[12,2,3],[4,12,6,7],[8,9,10,1],[2,3,4,5],[6,7,8,9],[10,1,2]]",
               R"("scatter_matrix":[[1,0,0],[0,1,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0]])");
    struct Case {
        const char* name;
        std::string answer;
        bool autoSpin;
        // What the player does 10 frames after the answer; null: nothing.
        std::function<void(ChinaSlotsScene&)> press;
    };
    // Captures the fixture for its touch helpers and takes the button from the scene passed in,
    // since each case opens a new machine.
    const auto tapStop = [this](ChinaSlotsScene& scene) {
        const eng::Vec2 at = Harness::centreOf(scene.getBottomBar()->getStopButton());
        h.touchDown(at);
        h.touchUp(at);
    };
    const Case cases[] = {
        {"a spin", answerOf(record(kBoard)), false, nullptr},
        {"two scatters hold no reel back", answerOf(scatters), false, nullptr},
        {"the stop button before reel 0 lands", answerOf(record(kBoard)), false, tapStop},
        // What a short tap of auto-spin's button runs.
        {"auto-spin's button before reel 0 lands", answerOf(record(kBoard)), true,
         [](ChinaSlotsScene& scene) { scene.onAutoSpin(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        Vibrations::start();
        // Queued before the spin starts, so the answer is there when the request arrives.
        server.queue(kSpinPath, testnet::Response::json(c.answer));
        if (c.autoSpin) {
            // As the held spin button starts it, without the frames of the hold.
            m_scene->onStartAutoSpin();
        } else {
            h.tap(m_scene->getBottomBar()->getSpinButton());
        }
        // Waits for the answer to be handled, which makes frame 0 of `followStops` the frame the
        // expected numbers count from.
        ASSERT_TRUE(h.settle(10.0));
        const Stops s = followStops([&](int frame) {
            if (frame == 10 && c.press) c.press(*m_scene);
        });
        // At 60 frames a second 30 frames are half a second. This holds for the pressed cases too:
        // a press at frame 10 does not bring reel 0 forward.
        EXPECT_EQ(s.told[0], 30) << "half a second after the answer";
        ASSERT_GE(s.landed[0], 0);
        for (size_t i = 1; i <= 4; ++i) {
            // Without a press the four wait for reel 0 to land and 6 frames more. With a press at
            // frame 10 they are told at 19, ahead of reel 0's own 30.
            EXPECT_EQ(s.told[i], c.press ? 10 + 9 : s.landed[0] + 6) << "reel " << i;
            EXPECT_EQ(s.landed[i], s.landed[1]) << "the four land together, reel " << i;
        }
        // Reel 5 waits for the middle four in all the cases; a quick stop reaches it only through
        // their earlier landing.
        EXPECT_EQ(s.told[5], s.landed[4] + 6);
        // After a quick stop reel 0 still lands later, and that landing must not tell the middle
        // four to stop a second time. More than six bounces would show it.
        EXPECT_EQ(Vibrations::count("SlotBounce"), 6) << "each reel told to stop once";
        EXPECT_TRUE(m_scene->middleReelsStopping());
        // The column highlight that would go with a suspense pause must be absent, also in the
        // case with two scatters.
        EXPECT_TRUE(spritesOf(m_scene->getAnimLayer(), "china_select_column_anim_0.png").empty());
        // Ends the auto-spin case's series, so that no further spin is started in the frames that
        // follow.
        m_scene->onStopAutoSpin();
        h.frames(300);
    }
}

TEST_F(ChinaSlotsSceneTest, MarkedScattersLandThreePixelsBelowTheirShownCellsForNinetySixFrames) {
    openOn();
    spinOn(answerOf(record("[[1,2,12],[4,5,6,12],[8,9,10,1],[2,3,4,5],[6,7,8,9],[10,1,2]]",
                           R"("scatter_matrix":[[0,0,1],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0]])")));
    // `until` gives a negative number when its limit runs out, hence the comparison with 0 here
    // and in the other waits.
    ASSERT_GE(until([this] { return m_scene->getColumns()[0]->isStoped(); }), 0);
    const struct {
        int reel;
        int row;
    } marked[] = {{0, 2}, {1, 3}};
    EXPECT_EQ(played("sound/reel_sound/reel_special_stop_0.mp3"), 1);
    ASSERT_GE(until([this] { return m_scene->getColumns()[1]->isStoped(); }), 0);
    EXPECT_EQ(played("sound/reel_sound/reel_special_stop_1.mp3"), 1) << "the second scatter so far";
    for (const auto& cell : marked) {
        SCOPED_TRACE(cell.reel);
        // Reel and row are packed into one tag: reel 1, row 3 gives 103, the tag waited for at the
        // end of this test.
        const int tag = 100 * cell.reel + cell.row;
        auto* sprite = dynamic_cast<eng::Sprite*>(m_scene->getStopAnimLayer()->getChildByTag(tag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getResourceName().rfind("china_item_scatter_anim_", 0), 0u);
        EXPECT_EQ(sprite->getPosition(),
                  m_scene->cellPosition(static_cast<size_t>(cell.reel), cell.row) - eng::Vec2(0, 3));
        EXPECT_TRUE(cellShown(cell.reel, cell.row)) << "the cell stays shown under it";
    }
    // Only the marked cells get a landing sprite; the other cells add nothing to this layer.
    EXPECT_EQ(m_scene->getStopAnimLayer()->getChildrenCount(), 2u);
    // Reel 1's sprite, started when it landed: 32 frames of 0.05 s.
    const int left = until([this] { return m_scene->getStopAnimLayer()->getChildByTag(103) == nullptr; });
    EXPECT_GE(left, 94);
    EXPECT_LE(left, 97);
}

TEST_F(ChinaSlotsSceneTest, TheBlockTurnsWildFromTheFirstLineShownAndTheNextSpinRollsItsTilesAgain) {
    struct Case {
        const char* name;
        std::string line;  // empty: no winning line
    };
    // The line covers reels 0 to 2 on row 0, so it crosses two of the block's cells, while the
    // expected change to wild covers the whole block.
    const Case cases[] = {
        {"the block on a line", lineOf("[0,0,0,0,0,0]", "[1,1,1,0,0,0]")},
        {"no line", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(record(kBlockBoard, c.line)));
        // Reel 4 has landed but reel 5 has not, so the line presentation has not begun and the
        // tiles must still show their own pictures.
        ASSERT_GE(until([this] { return m_scene->getColumns()[4]->isStoped(); }), 0);
        for (int i = 1; i <= 4; ++i)
            for (int row = 0; row < 4; ++row) EXPECT_EQ(symbolAt(i, row), tile(i, row)) << "as it landed";
        // Long enough for reel 5 to land and the first line to be shown.
        h.frames(120);
        int wild = 0;
        for (int i = 1; i <= 4; ++i)
            for (int row = 0; row < 4; ++row) wild += symbolAt(i, row) == "china_item_wild.png";
        // With a line all 4 * 4 cells turn, including the fourteen that are not on it; without one
        // the block stays a picture.
        EXPECT_EQ(wild, c.line.empty() ? 0 : 16);
        if (!c.line.empty()) {
            // The winning tile cells, on reels 1 and 2, play the wild's overlay.
            EXPECT_EQ(framesOf(m_scene->getAnimLayer(), "china_item_wild_anim_"), 2);
        }
        // The next spin rolls with the tiles' pictures.
        server.queue(kSpinPath, testnet::Response::json(answerOf(record(kBoard))));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        // Read right after the tap, before the answer is waited for: the ids must be back on their
        // own pictures when the reels start to roll, not when the new board arrives. 30 is the
        // first tile and 45 the last.
        EXPECT_EQ(m_scene->getItemMap().at(30).imgName, "big_item_0.png");
        EXPECT_EQ(m_scene->getItemMap().at(45).imgName, "big_item_15.png");
        ASSERT_TRUE(h.settle(10.0));
        ASSERT_GE(untilStopped(), 0);
    }
}

TEST_F(ChinaSlotsSceneTest, ALineOverAllSixReelsShowsSixOfAKindAndHoldsTheBigWinThreeSeconds) {
    struct Case {
        const char* name;
        const char* chosen;
        bool banner;
        int bigWinAfter;  // frames from the five-of-a-kind step to the big-win step
    };
    // 180 frames are three seconds for the banner. With five reels the step still runs in the
    // chain but takes no time, so the next step starts on the same frame.
    const Case cases[] = {
        {"six reels", "[1,1,1,1,1,1]", true, 180},
        {"five reels", "[1,1,1,1,1,0]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        spinOn(answerOf(record(kBlockBoard, lineOf("[0,0,0,0,0,0]", c.chosen))));
        // The step watcher has to be in place before reel 5 lands and the chain begins, so the
        // wait ends at reel 4.
        ASSERT_GE(until([this] { return m_scene->getColumns()[4]->isStoped(); }), 0);
        // 240 frames must hold reel 5's stop and the banner's 180 frames; a longer banner would
        // need a larger limit.
        const std::map<std::string, int> at = stepFrames(240);
        ASSERT_TRUE(at.count("five of a kind") && at.count("big win"));
        EXPECT_EQ(at.at("big win") - at.at("five of a kind"), c.bigWinAfter);
        // The banner may already have left the stage after 240 frames, so its sound counts as
        // proof too. For five reels both must be missing.
        EXPECT_EQ(h.findByResource("ui/6_kind_win.png") != nullptr || played("sound/six_of_kind.mp3") == 1,
                  c.banner);
        EXPECT_EQ(played("sound/six_of_kind.mp3"), c.banner ? 1 : 0);
        // Holds for both cases: a line of five reels gets no five-of-a-kind sound on this machine.
        EXPECT_EQ(played("sound/five_of_kind.mp3"), 0);
        h.frames(300);
    }
}

TEST_F(ChinaSlotsSceneTest, ASixOfAKindDrawnBeforeThePresentationStillShowsTheTiles) {
    openOn();
    spinOn(answerOf(record(kBlockBoard, lineOf("[0,0,0,0,0,0]", "[1,1,1,1,1,1]"))));
    // Stops on the first frame the banner is seen, which is before the line presentation turns the
    // tiles wild.
    ASSERT_GE(until([this] { return h.findByResource("ui/6_kind_win.png") != nullptr; }, 600), 0)
        << h.sceneTree();
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(symbolAt(i, 0), tile(i, 0));
    // The line's row 0 holds tiles on reels 1 to 4 and plain symbols on reels 0 and 5, so four
    // overlays are expected. The name is that of the overlay's first frame, so this check must not
    // be moved some frames later.
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "china_item_wild_anim_0.png").size(), 4u)
        << "the winning tile cells play the wild's overlay";
}

TEST_F(ChinaSlotsSceneTest, TenFreeSpinsWonShowTheirNumberAndTheFlipShowsReelIOnRandomColumnFiveMinusI) {
    openOn();
    // `scatter_matrix` marks the scatters that land and `scatter_choose` those that won. Here both
    // mark the same cells: reel 0 row 0, reel 1 row 1 and reel 2 row 3.
    spinOn(answerOf(record("[[12,2,3],[4,12,6,7],[8,9,10,12],[1,2,3,4],[5,6,7,8],[9,10,1]]",
                           R"("scatter_matrix":[[1,0,0],[0,1,0,0],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0]],)"
                           R"("scatter_choose":[[1,0,0],[0,1,0,0],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0]],)"
                           R"("free_count":10,"win_free_count":10)"),
                    R"("win_free":true,)"));
    ASSERT_GE(untilStopped(), 0);
    // The scatters that won stay shown under their marks, which start on the scatter's picture.
    EXPECT_TRUE(cellShown(0, 0));
    EXPECT_TRUE(cellShown(1, 1));
    EXPECT_TRUE(cellShown(2, 3));
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "china_item_scatter.png").size(), 3u);
    EXPECT_EQ(spritesOf(m_scene->getAnimLayer(), "china_scatter_select_0.png").size(), 3u);

    // The log line serves as the signal that the award is being shown, so its exact text matters
    // to this test.
    ASSERT_GE(until([this] { return h.log().contains("m_spinData[m_spinData.size()-1].winFreeCount->10"); }, 400),
              0);
    eng::Layer* flip = m_scene->getFlipLayer();
    ASSERT_NE(flip, nullptr);
    auto* number = dynamic_cast<eng::Sprite*>(h.findByResource("china_free_num_10.png", flip));
    ASSERT_NE(number, nullptr) << h.sceneTree();
    EXPECT_EQ(number->getPosition(), eng::Vec2(480, 460));
    EXPECT_EQ(played(art("sound/china_enter_free_spin.mp3")), 1);

    ZQButton* start = h.find<ZQButton>(flip);
    ASSERT_NE(start, nullptr);
    // Queued before the start button is tapped, because the tap leads on to the first free spin
    // and its request.
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(kBoard, R"("free_count":9)"))));
    h.tap(start);
    h.frames(121);
    const std::vector<std::vector<int> >& random = m_scene->getRandomColumns();
    ASSERT_EQ(random.size(), 6u);
    // Turns the ids of the random columns into picture names, to compare them with what the reels
    // show.
    const auto pictures = m_scene->theme().symbolMap(false);
    for (int i = 0; i < 6; ++i) {
        // The columns are mirrored by the flip: reel 0 shows column 5, reel 1 column 4, and reel 5
        // column 0.
        const std::vector<int>& column = random[static_cast<size_t>(5 - i)];
        // A column may be longer than its reel shows, but not shorter; the loop below reads one
        // entry for each shown row.
        ASSERT_GE(column.size(), static_cast<size_t>(m_scene->getColumns()[static_cast<size_t>(i)]->getRows()));
        for (int row = 0; row < m_scene->getColumns()[static_cast<size_t>(i)]->getRows(); ++row)
            EXPECT_EQ(symbolAt(i, row), pictures.at(column[static_cast<size_t>(row)]).imgName)
                << "reel " << i << ", row " << row;
    }
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
}

TEST_F(ChinaSlotsSceneTest, OuterColumnsOfFourEntriesShowTheirFirstThreeEverywhere) {
    // The fourth entries, 12 on reel 0 and 11 on reel 5, have no row to stand on and must not
    // appear or push the others along.
    const char* const longOuter = "[[1,2,3,12],[4,5,6,7],[8,9,10,1],[2,3,4,5],[6,7,8,9],[10,1,2,11]]";
    const std::vector<std::string> first = {"china_item_1.png", "china_item_2.png", "china_item_3.png"};
    const std::vector<std::string> last = {"china_item_10.png", "china_item_1.png", "china_item_2.png"};

    // Restored from the history.
    openOn(history(longOuter));
    EXPECT_EQ(reelPictures(0), first);
    EXPECT_EQ(reelPictures(5), last);

    // Landed, then drawn again for a line that ends on reel 5.
    spinOn(answerOf(record(longOuter, lineOf("[0,0,0,0,0,0]", "[1,1,1,1,1,1]"))));
    ASSERT_GE(untilStopped(), 0);
    EXPECT_EQ(reelPictures(0), first);
    EXPECT_EQ(reelPictures(5), last);
    // The longer outer columns must be accepted as a valid answer and not end in the error dialog.
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    // Past the banner's three seconds, with the line shown again since.
    h.frames(360);
    EXPECT_GT(framesOf(m_scene->getAnimLayer(), "china_item_bg.png"), 0) << "a line is lifted";
    EXPECT_EQ(reelPictures(0), first);
    EXPECT_EQ(reelPictures(5), last);
}

TEST_F(ChinaSlotsSceneTest, OuterColumnsOfFourEntriesShowTheirFirstThreeAfterTheFlipBack) {
    // Both outer columns carry a fourth entry, and so do the rows of the two scatter grids that
    // belong to them.
    const std::string trigger =
        record("[[12,2,3,9],[4,12,6,7],[8,9,10,12],[1,2,3,4],[5,6,7,8],[9,10,1,11]]",
               R"("scatter_matrix":[[1,0,0,0],[0,1,0,0],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0,0]],)"
               R"("scatter_choose":[[1,0,0,0],[0,1,0,0],[0,0,0,1],[0,0,0,0],[0,0,0,0],[0,0,0,0]],)"
               R"("free_count":1,"win_free_count":1)");
    openOn();
    spinOn(answerOf(trigger, R"("win_free":true,)"));
    // The layer's existence is tested first, because the search for a button needs a node to start
    // from.
    ASSERT_GE(until([this] { return m_scene->getFlipLayer() && h.find<ZQButton>(m_scene->getFlipLayer()); }, 600),
              0);
    // The one free spin wins nothing; its answer brings the trigger back as the history.
    server.queue(kSpinPath, testnet::Response::json(answerOf(record(kBoard, R"("free_count":0)"),
                                                             R"("history":[)" + trigger + "],")));
    h.tap(h.find<ZQButton>(m_scene->getFlipLayer()));
    const std::vector<std::string> first = {"china_item_scatter.png", "china_item_2.png", "china_item_3.png"};
    const std::vector<std::string> last = {"china_item_9.png", "china_item_10.png", "china_item_1.png"};
    const int back = until(
        [&] {
            // The limit below counts frames, so a request under way is settled here and the wait
            // for its answer does not depend on how many frames go by.
            if (ZQHTTPRequest::transfersInFlight() > 0) {
                EXPECT_TRUE(h.settle(10.0));
            }
            // All three are needed: the status is normal again, the flip layer has been emptied,
            // and reel 0 shows the trigger's scatter. The free spin's own board starts with symbol
            // 1, so it cannot pass for the trigger.
            return m_scene->spinState().status == StatusNormal && m_scene->getFlipLayer()->getChildrenCount() == 0 &&
                   reelPictures(0) == first;
        },
        2400);
    ASSERT_GE(back, 0) << h.sceneTree();
    EXPECT_EQ(reelPictures(5), last);
    // The triggering spin and the single free spin; returning to the normal board sends no
    // request.
    EXPECT_EQ(server.requestsTo(kSpinPath).size(), 2u);
}

TEST_F(ChinaSlotsSceneTest, ThePayTableLeafsToPageThreeUnderItsFrameAndReopensOnPageZero) {
    openOn();
    m_scene->onHelp();
    ThemedPaytableLayer* pay = m_scene->getPaytableLayer();
    ASSERT_TRUE(pay->isShown());
    // The pay table's pictures are named by their full path in the machine's folder under the
    // external path, unlike the symbols, which go by bare file names.
    const std::string dir = PlatformAPI::getExtpath() + "china/";
    EXPECT_EQ(pay->getPageSprite()->getResourceName(), dir + "china_paytable_0.png");
    EXPECT_EQ(pay->getPageSprite()->getPosition(), eng::Vec2(480, 362));
    auto* frame = dynamic_cast<eng::Sprite*>(h.findByResource(dir + "frame.png", pay));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getZOrder(), 3);
    EXPECT_EQ(pay->getLeftButton()->getPosition(), eng::Vec2(280, 155));
    EXPECT_EQ(pay->getRightButton()->getPosition(), eng::Vec2(680, 155));
    EXPECT_EQ(pay->getBackButton()->getPosition(), eng::Vec2(480, 155));
    for (int press = 1; press <= 3; ++press) h.tap(pay->getRightButton());
    EXPECT_EQ(pay->getPageIndex(), 3);
    EXPECT_EQ(pay->getPageSprite()->getResourceName(), dir + "china_paytable_3.png");
    // Page 3 is the last one, so the right button is switched off there, as the left one is on
    // page 0.
    EXPECT_FALSE(pay->getRightButton()->isEnabled());
    h.tap(pay->getBackButton());
    EXPECT_FALSE(pay->isShown());
    // Opened again from page 3 on the same layer object, so the page index must be reset on
    // opening and not only when the layer is built.
    m_scene->onHelp();
    EXPECT_EQ(pay->getPageIndex(), 0);
    EXPECT_FALSE(pay->getLeftButton()->isEnabled());
}

}  // namespace

namespace {

// The ticket display's labels stand in China's places in their boxes, each from the box's middle:
// the ticket count (+2, +4), the collection count at the middle, the time's title (-40, +5) and the
// time (+24, +4).
TEST_F(ChinaSlotsSceneTest, TheTicketDisplaysLabelsStandInChinasPlacesInTheirBoxes) {
    openOn();
    TicketEvent* tickets = m_scene->ticketEvent();
    ASSERT_NE(tickets, nullptr);
    // A child's position is relative to its parent's corner, so half the box's size is its middle.
    // In a box of 100 by 40 the time label would stand at (50 + 24, 20 + 4) = (74, 24).
    auto middle = [](const eng::Node* box) {
        return eng::Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2);
    };
    EXPECT_EQ(tickets->getTicketLabel()->getPosition(), middle(tickets->getTicketNumberBg()) + eng::Vec2(2, 4));
    EXPECT_EQ(tickets->getCountLabel()->getPosition(), middle(tickets->getCountBg()));
    EXPECT_EQ(tickets->getTimeLabel()->getPosition(), middle(tickets->getTimeBg()) + eng::Vec2(24, 4));
    // The title is found by elimination, as the child of the time's box that is not the time
    // label. With another child in that box the last one found would be taken, so this relies on
    // the box holding just these two.
    eng::Node* title = nullptr;
    for (eng::Node* child : tickets->getTimeBg()->getChildren()) {
        if (child != tickets->getTimeLabel()) title = child;
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), middle(tickets->getTimeBg()) + eng::Vec2(-40, 5));
}

}  // namespace
