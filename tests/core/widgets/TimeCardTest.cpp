// The flip-clock digit: its halves and their anchors, the flap that folds over in two turns, the
// halves showing the new number afterwards, and the same number changing nothing.
#include "WidgetsFixture.h"
#include "art/Sprite.h"
#include "widgets/TimeCard.h"

using namespace widgets_test;

namespace {

using TimeCardTest = WidgetTest;

// Follows one change of a flip-clock digit from 3 to 4, frame by frame. The upper half shows the
// new number at once, a flap with the old upper half folds down over 18 frames, then becomes the
// new lower half for another 18, and at the end the lower half takes over and the flap goes.
TEST_F(TimeCardTest, ANewNumberFoldsOverAndSettlesOnBothHalves) {
    TimeCard* card = TimeCard::create(3);
    scene()->addChild(card);
    EXPECT_EQ(card->getUpper()->getResourceName(), "timecard_3_up.png");
    // The upper half is anchored at its bottom edge and the lower half at its top edge, so both
    // meet at the hinge.
    EXPECT_EQ(card->getUpper()->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(card->getLower()->getResourceName(), "timecard_3_down.png");
    EXPECT_EQ(card->getLower()->getAnchorPoint(), eng::Vec2(0.5f, 1));
    ASSERT_EQ(card->getChildrenCount(), 3u);
    EXPECT_EQ(static_cast<eng::Sprite*>(card->getChildren()[2])->getResourceName(), "timecard_foothold.png");

    card->setNumber(3);
    EXPECT_EQ(card->getChildrenCount(), 3u) << "the same number changes nothing";

    card->setNumber(4);
    EXPECT_EQ(card->getNumber(), 4);
    EXPECT_EQ(card->getUpper()->getResourceName(), "timecard_4_up.png");
    ASSERT_EQ(card->getChildrenCount(), 4u);
    auto* flap = static_cast<eng::Sprite*>(card->getChildren().back());
    EXPECT_EQ(flap->getResourceName(), "timecard_3_up.png");
    EXPECT_EQ(flap->getZOrder(), 1);
    // Nine frames give 45 degrees, so the first quarter turn takes 18 frames.
    m_h.frames(9);
    EXPECT_NEAR(flap->getCamera().angleZ, 45, 1e-3) << "half-way down the first turn";
    EXPECT_EQ(flap->getResourceName(), "timecard_3_up.png");
    m_h.frames(9);
    EXPECT_EQ(flap->getResourceName(), "timecard_4_down.png");
    EXPECT_EQ(flap->getAnchorPoint(), eng::Vec2(0.5f, 1));
    // The old lower half stays until the flap has covered it, at frame 9 + 9 + 18 = 36. From then
    // on the flap pointer must not be used.
    EXPECT_EQ(card->getLower()->getResourceName(), "timecard_3_down.png");
    m_h.frames(18);
    EXPECT_EQ(card->getLower()->getResourceName(), "timecard_4_down.png");
    EXPECT_EQ(card->getLower()->getAnchorPoint(), eng::Vec2(0.5f, 1));
    EXPECT_EQ(card->getChildrenCount(), 3u) << "the flap is gone";
}

}  // namespace
