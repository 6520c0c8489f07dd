// The spare wheel: its landing, its callbacks and its delayed stops.
#include "ReelTestSupport.h"
#include "classic_slots/reels/SlotsWheel.h"

using namespace reeltest;

namespace {

using SlotsWheelTest = ReelFixture;

// The scene owns the wheel, and the pointer returned is good while it stays there. Position and
// callbacks are set before a test starts the wheel, since a stop without delay sends its notice
// from inside the call.
SlotsWheel* wheel(eng::Scene* scene, Recorder* recorder) {
    SlotsWheel* w = SlotsWheel::create(eng::Size(180, 462), 3, africaMap(), {}, "africa_item_bg.png", 0);
    EXPECT_NE(w, nullptr);
    w->setPosition(142, 360);
    w->setWillStopCallBack(recorder->willStop(1));
    w->setStopedCallBack(recorder->stopped(1));
    scene->addChild(w);
    return w;
}

std::vector<std::string> wheelRows(SlotsWheel* w) {
    std::vector<std::string> out;
    for (int r = 0; r < 3; ++r) out.push_back(w->getItemAtRow(r)->getSymbol()->getResourceName());
    return out;
}

// The wheel lands a fixed time after the stop: 18 frames (0.3 s), or 12 (0.2 s) when sped up. It
// has no bounce to wait for, so the stopped notice comes in the landing frame itself.
TEST_F(SlotsWheelTest, LandsTopRowFirstThenReports) {
    for (bool speedUp : {false, true}) {
        SCOPED_TRACE(speedUp);
        recorder->notices.clear();
        SlotsWheel* w = wheel(scene, recorder.get());
        w->setSpeedUp(speedUp);
        w->start();
        h.frames(9);
        EXPECT_TRUE(w->isRolling());
        const std::uint64_t from = h.director().getTotalFrames();
        w->stop({1, 2, 3}, 0, false);
        EXPECT_EQ(recorder->notices, (std::vector<Notice>{{"willStop", 1, from}}));
        const int landing = speedUp ? 12 : 18;
        h.frames(landing - 1);
        EXPECT_EQ(recorder->notices.size(), 1u);
        h.frames(1);
        EXPECT_EQ(wheelRows(w), (std::vector<std::string>{picture(1), picture(2), picture(3)}));
        for (int r = 0; r < 3; ++r) {
            // Cell positions are local to the wheel and row positions are in scene coordinates,
            // hence the conversion. Equality shows that the cells rest exactly on the row centres.
            EXPECT_EQ(w->convertToWorldSpace(w->getItemAtRow(r)->getPosition()), w->getItemPosition(r)) << r;
        }
        EXPECT_EQ(w->getItemPosition(0), eng::Vec2(142, 514));
        EXPECT_EQ(recorder->notices.size(), 2u);
        EXPECT_EQ(recorder->notices.back(), (Notice{"stopped", 1, from + landing}));
        EXPECT_TRUE(w->isStoped());
        // Takes the wheel off the stage, so that the next pass has the scene and the recorder to
        // itself.
        w->removeFromParent();
    }
}

// The first stop would act at frame 30. The second, given at frame 10, acts at 10 + 30 = 40, so a
// will-stop at frame 40 and no other shows that the first was dropped along with its symbols.
TEST_F(SlotsWheelTest, ALaterDelayedStopReplacesThePendingOne) {
    SlotsWheel* w = wheel(scene, recorder.get());
    w->start();
    w->stop({1, 2, 3}, 0.5f, true);
    ASSERT_NE(w->getActionByTag(SlotsWheel::kDelayedStopTag), nullptr);
    h.frames(10);
    w->stop({4, 5, 6}, 0.5f, false);
    h.advance(2);
    ASSERT_EQ(recorder->notices.size(), 2u);
    EXPECT_EQ(recorder->notices[0].name, "willStop");
    EXPECT_EQ(recorder->notices[0].frame, 40u);
    EXPECT_EQ(wheelRows(w), (std::vector<std::string>{picture(4), picture(5), picture(6)}));
    EXPECT_EQ(w->getActionByTag(SlotsWheel::kDelayedStopTag), nullptr);
}

TEST_F(SlotsWheelTest, RollsCellsRoundAndRefusesRowsItHasNot) {
    SlotsWheel* w = wheel(scene, recorder.get());
    w->start();
    h.frames(300);
    // After five seconds of rolling the seven cells must still lie within one cell of the ring's
    // span. One that was not brought round would have run far past these limits.
    for (eng::Node* cell : w->getChildren()) {
        EXPECT_GE(cell->getPosition().y, -154.0f / 2 - 154.0f);
        EXPECT_LE(cell->getPosition().y, 154.0f * 7 + 154.0f);
    }
    EXPECT_EQ(w->getChildrenCount(), 7u);
    const eng::Rect clip = w->getClipRect();
    EXPECT_EQ(clip.origin, eng::Vec2(52, 129));
    // The clip is 1.7 times as wide as the wheel, 306 px for 180, but starts at its left edge, so
    // the extra width lies to the right.
    EXPECT_FLOAT_EQ(clip.size.width, 180 * 1.7f);
    EXPECT_EQ(clip.size.height, 462);

    w->stop({1, 2, 3}, 0, false);
    h.advance(1);
    for (int row : {-1, 3}) {
        w->hideItem(row);
        w->setItemImage(row, "x.png");
        w->setItemColor(row, eng::Color3B(1, 2, 3));
        EXPECT_EQ(w->getItemAtRow(row), nullptr);
    }
    // Two rows times the three calls that change something; getItemAtRow returns null without a
    // line.
    EXPECT_EQ(h.log().count("SlotsWheel::"), 6u);
    // reset puts the cells home, where cell R - 1 - r shows row r: the bottom row shows the last value.
    w->reset({7, 8, 9});
    std::string bottom;
    // The cell is searched for by its place on the screen, so the check concerns what is seen in
    // the bottom row and not how cells are numbered after a reset.
    for (eng::Node* cell : w->getChildren()) {
        if (w->convertToWorldSpace(cell->getPosition()) == w->getItemPosition(2)) {
            bottom = static_cast<SlotsItem*>(cell)->getSymbol()->getResourceName();
        }
    }
    EXPECT_EQ(bottom, picture(9));
    EXPECT_EQ(SlotsWheel::create(eng::Size(180, 462), 0, africaMap(), {}, nullptr, 0), nullptr);
}

}  // namespace
