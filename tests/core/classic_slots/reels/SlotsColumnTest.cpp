// The reel on the manual clock: when it lands, what it shows, when it tells, and what bad input does.
#include <set>

#include "ReelTestSupport.h"
#include "scene/actions/IntervalActions.h"

using namespace reeltest;

namespace {

using SlotsColumnTest = ReelFixture;

// Runs frames one at a time until `frame`, recording the first frame the offset was `at`.
std::uint64_t frameReaching(testing_support::Harness& h, SlotsColumn* reel, float at, std::uint64_t until) {
    // `until` is an absolute frame count of the harness, not a number of frames to run. The offset
    // is compared exactly, so a reel that merely passes the value does not match, and 0 comes back
    // if the value was not met by then. Callers can take 0 as failure because at least one frame
    // has run before a match.
    while (h.frameCount() < until) {
        h.frames(1);
        if (reel->getContentOffset().y == at) return h.frameCount();
    }
    return 0;
}

// The landing follows from how far the reel has rolled when the stop takes effect: whole cells
// passed, plus 3 rows, plus 2. Cells are 462 / 3 = 154 px high. At frame 10 two whole cells have
// gone by, so it lands on 7 x 154 = 1078. With the half-second delay the stop acts at frame 40,
// after ten cells, so it lands on 15 x 154 = 2310.
TEST_F(SlotsColumnTest, StopsLandsBouncesAndReportsOnTime) {
    // The frame numbers count from the start of a fresh harness. The stopped notice comes 12
    // frames (0.2 s) after the landing in both cases: 28 to 40 and 59 to 71.
    struct Case {
        float delay;
        std::uint64_t willStop, lands, stopped;
        float landing;
    };
    const Case cases[] = {{0, 10, 28, 40, -1078}, {0.5f, 40, 59, 71, -2310}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // A harness for each case keeps the frame count starting at zero, which the absolute
        // numbers in the table rely on.
        testing_support::Harness fresh;
        eng::Scene* stage = eng::Scene::create();
        fresh.run(stage);
        auto* r = new Recorder(fresh);
        r->autorelease();
        // The pool drops the reference made by `new` as frames run, so this pointer is what keeps
        // the recorder alive until the notices are read.
        eng::RefPtr<Recorder> rec(r);
        SlotsColumn* reel =
            SlotsColumn::create(eng::Size(180, 462), 3, africaMap(), {}, "africa_item_bg.png");
        reel->setWillStopCallBack(rec->willStop(3));
        reel->setStopedCallBack(rec->stopped(3));
        stage->addChild(reel);

        reel->start();
        fresh.frames(10);
        EXPECT_TRUE(reel->isRolling());
        reel->stop({1, 2, 3}, c.delay);
        // Without a delay the stop acts inside the call, so the notice is recorded and the rolling
        // flag is down before another frame runs. With a delay neither has happened yet.
        if (c.delay == 0) {
            ASSERT_EQ(rec->notices.size(), 1u) << "the will-stop notice comes before stop returns";
            EXPECT_FALSE(reel->isRolling());
        }
        EXPECT_EQ(frameReaching(fresh, reel, c.landing, 200), c.lands);
        EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(1), picture(2), picture(3)}));
        // Landing is not yet stopped: the flag goes up with the stopped notice, after the bounce.
        EXPECT_FALSE(reel->isStoped());
        // The bounce moves the cells and leaves the offset alone, so it is measured on a cell. It
        // takes 6 frames down by 154 / 4 = 38.5 and 6 back, and ends in the frame of the stopped
        // notice.
        const float home = reel->getItemAtRow(0)->getPosition().y;
        if (c.delay == 0) {
            fresh.frames(5);  // frame 33
            EXPECT_GT(reel->getItemAtRow(0)->getPosition().y, home - 38.5f);
            fresh.frames(1);  // frame 34: a quarter cell lower
            EXPECT_FLOAT_EQ(reel->getItemAtRow(0)->getPosition().y, home - 38.5f);
            fresh.frames(6);  // frame 40: back
            EXPECT_FLOAT_EQ(reel->getItemAtRow(0)->getPosition().y, home);
        }
        // Runs 20 frames past the expected notice, so that a second notice or a late move of the
        // reel would show in the checks below.
        fresh.frames(static_cast<int>(c.stopped + 20 - fresh.frameCount()));
        EXPECT_EQ(rec->notices,
                  (std::vector<Notice>{{"willStop", 3, c.willStop}, {"stopped", 3, c.stopped}}));
        EXPECT_TRUE(reel->isStoped());
        EXPECT_EQ(offset(reel), c.landing) << "at rest the reel stays on its landing";
    }
}

// A stop without a start still carries the reel to new symbols. Nothing has rolled, so it goes 0 +
// 3 + 2 = 5 cells, to -770. The will-stop notice is sent, but the bounce and the stopped notice
// belong to a reel that was rolling.
TEST_F(SlotsColumnTest, AStopAtRestMovesOnWithoutBounceOrStoppedNotice) {
    SlotsColumn* reel = africaReel();
    reel->stop({4, 5, 6}, 0);
    EXPECT_EQ(recorder->notices, (std::vector<Notice>{{"willStop", 3, 0}}));
    EXPECT_EQ(frameReaching(h, reel, -770, 100), 21u);
    EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(4), picture(5), picture(6)}));
    const float home = reel->getItemAtRow(0)->getPosition().y;
    // Thirty frames cover the 12 that a bounce and its notice would take.
    for (int f = 0; f < 30; ++f) {
        h.frames(1);
        EXPECT_EQ(reel->getItemAtRow(0)->getPosition().y, home) << "no bounce";
    }
    EXPECT_EQ(recorder->notices.size(), 1u);
}

// Two rules meet here: a new stop cancels the notice still owed for the previous landing, while a
// start leaves a delayed stop pending.
TEST_F(SlotsColumnTest, AStopDropsTheLastLandingsNoticeAndStartKeepsADelayedStop) {
    SlotsColumn* reel = africaReel();
    reel->start();
    reel->stop({1, 2, 3}, 0);
    ASSERT_NE(frameReaching(h, reel, -770, 100), 0u);
    h.frames(5);
    // Five frames after the landing the first stopped notice is still 7 frames away. The reel is
    // no longer rolling, so this stop counts as one at rest and brings no stopped notice of its
    // own; that leaves two will-stop notices and the flag down.
    reel->stop({7, 8, 9}, 0);  // within 0.2 s of the landing
    h.advance(2);
    ASSERT_EQ(recorder->notices.size(), 2u);
    EXPECT_EQ(recorder->notices[0].name, "willStop");
    EXPECT_EQ(recorder->notices[1].name, "willStop");
    EXPECT_FALSE(reel->isStoped());
    recorder->notices.clear();

    reel->stop({4, 5, 6}, 0.5f);
    // The delayed stop survives this start and finds the reel rolling half a second later, so this
    // time the landing does end with a stopped notice.
    reel->start();
    EXPECT_TRUE(reel->isRolling());
    h.advance(2);
    ASSERT_EQ(recorder->notices.size(), 2u);
    EXPECT_EQ(recorder->notices[0].name, "willStop");
    EXPECT_EQ(recorder->notices[1].name, "stopped");
    EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(4), picture(5), picture(6)}));
}

TEST_F(SlotsColumnTest, ResetOffsetRunsBackSilentlyAndAHiddenReelStandsStill) {
    SlotsColumn* reel = africaReel();
    reel->start();
    reel->stop({1, 2, 3}, 0);
    h.advance(1);
    recorder->notices.clear();
    ASSERT_EQ(offset(reel), -770);
    // The offset jumps to 0 in the next frame and then runs back down at 40 px a frame. Getting to
    // 770 takes 20 such steps, the last one cut short (760 to 770), so 30 frames are enough to see
    // it at rest.
    reel->resetOffset();
    std::vector<float> seen;
    for (int f = 0; f < 30; ++f) {
        h.frames(1);
        seen.push_back(offset(reel));
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], -40);
    EXPECT_EQ(seen.back(), -770) << "snaps back onto its stop index";
    // The offset may stand still but must not rise, which rules out overshooting the landing and
    // coming back.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_TRUE(recorder->notices.empty());

    reel->start();
    h.frames(3);
    const float rolling = offset(reel);
    // Hiding suspends the roll without ending it: the offset holds its value, and the first
    // visible frame moves on from there without another start.
    reel->setVisible(false);
    h.frames(30);
    EXPECT_EQ(offset(reel), rolling);
    reel->setVisible(true);
    h.frames(1);
    EXPECT_LT(offset(reel), rolling);
}

TEST_F(SlotsColumnTest, StripsRepeatAndRandomFillDrawsOnlyTheCreationIds) {
    SlotsColumn* striped = africaReel({4, 5});
    // Upward from the bottom cell: the strip in order.
    std::vector<std::string> upward;
    // Row 0 is the top, so the strip is read from row 2 upward. The two ids wrap round: 4, 5, then
    // 4 again.
    for (int r = 2; r >= 0; --r) upward.push_back(striped->getItemAtRow(r)->getSymbol()->getResourceName());
    EXPECT_EQ(upward, (std::vector<std::string>{picture(4), picture(5), picture(4)}));

    std::map<int, WheelImageData> small;
    for (int id : {2, 5, 8}) small[id] = WheelImageData(picture(id));
    SlotsColumn* random = SlotsColumn::create(eng::Size(180, 462), 3, small, {}, nullptr);
    scene->addChild(random);
    // A later map adds pictures but not ids to draw from.
    std::map<int, WheelImageData> wider = small;
    wider[9] = WheelImageData(picture(9));
    // Symbol 9 now has a picture but was not in the map given to create, so it must not turn up
    // among the random cells.
    random->setItemMap(wider);
    random->start();
    std::set<std::string> shown;
    // At 40 px a frame, 600 frames pass about 155 cells of 154 px, which makes it very unlikely
    // that one of three ids is not drawn.
    for (int f = 0; f < 600; ++f) {
        h.frames(1);
        shown.insert(random->getItemAtRow(0)->getSymbol()->getResourceName());
    }
    EXPECT_EQ(shown, (std::set<std::string>{picture(2), picture(5), picture(8)}));
}

TEST_F(SlotsColumnTest, PriorityRaisesTheLandedCellAndTintsWaitForARefresh) {
    SlotsColumn* reel = africaReel({1});
    // The tint is stored for symbol 10. No refresh is called in this test: the landing itself
    // gives the tint to the cells that receive the symbol.
    reel->setItemColor(eng::Color3B(255, 0, 0), 10);
    EXPECT_EQ(reel->getItemAtRow(0)->getSymbol()->getColor(), eng::Color3B(255, 255, 255));
    reel->start();
    reel->stop({10, 1, 10}, 0);
    h.advance(1);
    // The orders fit a base of 4, 5, 6 from the top row down, with 100 added to the cells showing
    // symbol 10. They therefore draw above the plain cell between them.
    EXPECT_EQ(reel->getItemAtRow(0)->getZOrder(), 104);
    EXPECT_EQ(reel->getItemAtRow(1)->getZOrder(), 5);
    EXPECT_EQ(reel->getItemAtRow(2)->getZOrder(), 106);
    EXPECT_EQ(reel->getItemAtRow(0)->getSymbol()->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(reel->getItemAtRow(1)->getSymbol()->getColor(), eng::Color3B(255, 255, 255));
}

TEST_F(SlotsColumnTest, ARefreshTintsTheLandedCellsByTheSymbolsTheyShowNow) {
    SlotsColumn* reel = africaReel({1});
    reel->start();
    reel->stop({10, 1, 10}, 0);
    h.advance(1);
    // These calls come after the landing, so the cells in view take the tints from refreshTints.
    // The item colour goes to the symbol and the background colour to the cell itself, each looked
    // up by the id shown.
    reel->setItemColor(eng::Color3B(127, 127, 127), 10);
    reel->setItemBgColor(eng::Color3B(1, 2, 3), 1);
    reel->refreshTints();
    EXPECT_EQ(reel->getItemAtRow(0)->getSymbol()->getColor(), eng::Color3B(127, 127, 127));
    EXPECT_EQ(reel->getItemAtRow(1)->getSymbol()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(reel->getItemAtRow(1)->getColor(), eng::Color3B(1, 2, 3));
    // A cell given another symbol takes that symbol's tints at the next refresh.
    reel->reset({1, 10, 1}, true);
    reel->refreshTints();
    // Row 0 changed from 10 to 1. The refresh must put its symbol back to white as well as apply
    // the background tint of 1, or the old tint would stay on the cell.
    EXPECT_EQ(reel->getItemAtRow(0)->getSymbol()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(reel->getItemAtRow(0)->getColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(reel->getItemAtRow(1)->getSymbol()->getColor(), eng::Color3B(127, 127, 127));
}

TEST_F(SlotsColumnTest, ItemPositionsAreTheRowsCentresRollingOrNot) {
    SlotsColumn* reel = africaReel();
    // Scene coordinates for a reel centred on (142, 360): the rows are one cell of 154 px apart,
    // giving 514, 360 and 206.
    const eng::Vec2 expected[] = {{142, 514}, {142, 360}, {142, 206}};
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < 3; ++r) EXPECT_EQ(reel->getItemPosition(r), expected[r]) << r;
        // The second pass reads the positions in mid-roll. They belong to the rows, not to the
        // cells moving through them, so they must not change.
        reel->start();
        h.frames(7);
    }
    const eng::Rect window = reel->getViewRect();
    // The centre less half the size: 142 - 90 = 52 and 360 - 231 = 129.
    EXPECT_EQ(window.origin, eng::Vec2(52, 129));
    EXPECT_EQ(window.size, eng::Size(180, 462));
    EXPECT_TRUE(reel->isClippingToBounds());
}

TEST_F(SlotsColumnTest, WithoutCallbacksTheReelLandsSilently) {
    SlotsColumn* reel = africaReel({}, false);
    reel->start();
    reel->stop({1, 2, 3}, 0);
    h.advance(2);
    EXPECT_EQ(offset(reel), -770);
    // Without callbacks the flag stays down even long after the landing, so isStoped cannot be
    // polled on such a reel to learn that it has finished.
    EXPECT_FALSE(reel->isStoped());
    EXPECT_TRUE(recorder->notices.empty());
}

// The blocks share one fixture, log and recorder, and the reels stay in the scene. Later blocks
// therefore count log lines or notices against a value taken beforehand.
TEST_F(SlotsColumnTest, BadInputTable) {
    // Fewer ids than rows: the bottom rows show strip symbols, with one failed check.
    {
        SlotsColumn* reel = africaReel({7});
        reel->start();
        reel->stop({5}, 0);
        h.advance(1);
        EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(5), picture(7), picture(7)}));
        // Two rows lack an id, yet the check fails once for the whole stop, not once for each row.
        EXPECT_EQ(h.log().count("Assert failed"), 1u);
        EXPECT_LT(reel->getItemAtRow(2)->getZOrder(), 100);
    }
    // Text that is not JSON: no ids at all. Four ids: the fourth is ignored.
    {
        SlotsColumn* reel = africaReel({7});
        reel->stopForLua("not json", 0);
        h.advance(1);
        EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(7), picture(7), picture(7)}));
        // The ids are read from the array under "root", top row first.
        reel->stopForLua(R"({"root":[1,2,3,4]})", 0);
        h.advance(1);
        EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(1), picture(2), picture(3)}));
    }
    // An id without a picture: no symbol, one line per reel and id, the map left alone.
    {
        SlotsColumn* reel = africaReel({99});
        reel->start();
        h.frames(20);
        reel->stop({99, 1, 99}, 0);
        h.advance(1);
        EXPECT_EQ(reel->getItemAtRow(0)->getSymbol()->getResourceName(), "");
        EXPECT_EQ(reel->getItemAtRow(1)->getSymbol()->getResourceName(), picture(1));
        // The missing picture comes up many times, on the strip while rolling and in two landed
        // rows, but is logged once.
        EXPECT_EQ(h.log().count("symbol 99 has no picture"), 1u);
    }
    // No ids to draw from at all.
    {
        SlotsColumn* empty = SlotsColumn::create(eng::Size(180, 462), 3, {}, {}, nullptr);
        // An empty symbol map is accepted and gives blank cells, unlike a reel without rows or
        // height, for which create returns null.
        ASSERT_NE(empty, nullptr);
        scene->addChild(empty);
        empty->start();
        h.frames(30);
        EXPECT_EQ(empty->getItemAtRow(0)->getSymbol()->getResourceName(), "");
    }
    // No rows, or no height.
    EXPECT_EQ(SlotsColumn::create(eng::Size(180, 462), 0, africaMap(), {}, nullptr), nullptr);
    EXPECT_EQ(SlotsColumn::create(eng::Size(180, 0), 3, africaMap(), {}, nullptr), nullptr);
    // Cells lower than the step still land.
    {
        // Cells are 90 / 3 = 30 px high and a step is 40 px, so one frame can pass more than one
        // cell boundary.
        SlotsColumn* low = SlotsColumn::create(eng::Size(90, 90), 3, africaMap(), {}, nullptr);
        low->setStopedCallBack(recorder->stopped(8));
        scene->addChild(low);
        low->start();
        h.frames(4);
        low->stop({1, 2, 3}, 0);
        h.advance(1);
        EXPECT_EQ(offset(low), -30.0f * 10);  // 160 px rolled: stop index 5 + 3 + 2
        EXPECT_EQ(rows(low), (std::vector<std::string>{picture(1), picture(2), picture(3)}));
        EXPECT_TRUE(low->isStoped());
    }
    // Rows outside the reel do nothing.
    {
        SlotsColumn* reel = africaReel({1});
        eng::RefPtr<eng::Action> spin(eng::RotateBy::create(1, 90));
        const size_t before = h.log().count("outside 0 to 2");
        for (int row : {5, -1, 3}) {
            reel->hideItem(row);
            reel->showItem(row);
            reel->setItemImage(row, "x.png");
            reel->showAnimAtIndex(spin.get(), row);
            EXPECT_EQ(reel->getItemAtRow(row), nullptr);
        }
        // Three rows times the four calls that change something make 12 lines. getItemAtRow
        // answers null without logging.
        EXPECT_EQ(h.log().count("outside 0 to 2") - before, 12u);
        EXPECT_EQ(rows(reel), (std::vector<std::string>{picture(1), picture(1), picture(1)}));
    }
    // A clean-up lets the callbacks go, twice over.
    {
        SlotsColumn* reel = africaReel();
        const size_t before = recorder->notices.size();
        // The second call finds the callbacks already released and must do no harm. The reel can
        // still be started and stopped afterwards, but tells nobody.
        reel->cleanup();
        reel->cleanup();
        reel->start();
        reel->stop({1, 2, 3}, 0);
        h.advance(1);
        EXPECT_EQ(recorder->notices.size(), before);
    }
    // A long roll keeps its ring.
    {
        SlotsColumn* reel = africaReel();
        reel->start();
        h.frames(1000);
        // Three rows and two spare cells, reused as they leave the window, so a long roll does not
        // add children.
        EXPECT_EQ(reel->getContainer()->getChildrenCount(), 5u);
    }
}

}  // namespace
