// The level badge: clipped to its box, the level on the bar, and the tip sliding in and back.
#include "WidgetsFixture.h"
#include "ui/ClipNode.h"
#include "widgets/LockControl.h"

using namespace widgets_test;

namespace {

using LockControlTest = WidgetTest;

// The badge's box and parts are checked at rest first, then the bar is followed through one tip.
// The slide in takes 18 frames, the hold 60 and the slide back 18, which is 96 in all.
TEST_F(LockControlTest, TheTipSlidesInHoldsAndSlidesBack) {
    LockControl* lock = LockControl::create(25);
    scene()->addChild(lock);
    EXPECT_EQ(lock->getContentSize(), eng::Size(200, 79));
    eng::ClipNode* clip = m_h.find<eng::ClipNode>(lock);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getClipRect().size, eng::Size(200, 79));
    EXPECT_EQ(clip->getClipRect().origin, eng::Vec2(0, 0));
    EXPECT_EQ(lock->getBar()->getResourceName(), "ui/level_bar.png");
    EXPECT_EQ(m_h.findByText("25", lock)->getPosition(), eng::Vec2(134, 15));
    EXPECT_EQ(lock->getBar()->getPosition(), eng::Vec2(-40, 28));
    lock->showLevelTip();
    m_h.frames(18);
    EXPECT_EQ(lock->getBar()->getPosition(), eng::Vec2(112, 28));
    // Frame 77 is the last one before the hold ends at frame 78.
    m_h.frames(59);
    EXPECT_EQ(lock->getBar()->getPosition(), eng::Vec2(112, 28));
    // One frame of hold and 18 of sliding bring the bar back to where it began.
    m_h.frames(19);
    EXPECT_EQ(lock->getBar()->getPosition(), eng::Vec2(-40, 28));
}

}  // namespace
