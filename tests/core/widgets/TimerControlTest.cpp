// The special-bonus timer: the time left counted every frame, then the coins to award.
#include "WidgetsFixture.h"
#include "base/Clock.h"
#include "widgets/TimerControl.h"

using namespace widgets_test;

namespace {

using TimerControlTest = WidgetTest;

// Takes a timer from its blank text through a two-second countdown to the award, then sets a time
// by hand.
TEST_F(TimerControlTest, CountsDownThenShowsTheAward) {
    TimerControl* timer = TimerControl::create();
    scene()->addChild(timer);
    EXPECT_EQ(timer->getLabel()->getString(), "--:--:--");
    EXPECT_EQ(timer->getContentSize(), eng::Size(100, 50));
    dc()->credits_to_award = 25000;
    // The timeout is a point in time in whole seconds, not a duration, hence the current time plus
    // 2.
    dc()->bonuse_timeout = static_cast<int>(eng::WallClock::nowMs() / 1000) + 2;
    timer->startTimer();
    EXPECT_EQ(timer->getLabel()->getString(), "00:00:02");
    m_h.frames(60);
    EXPECT_EQ(timer->getLabel()->getString(), "00:00:01");
    m_h.frames(60);
    EXPECT_EQ(timer->getLabel()->getString(), "$25,000");
    // 3661 is 3600 + 60 + 1, one of each unit.
    timer->setBonusTime(3661);
    EXPECT_EQ(timer->getLabel()->getString(), "01:01:01");
    m_h.frames(5);
    EXPECT_EQ(timer->getLabel()->getString(), "01:01:01") << "the count stopped at 0";
}

}  // namespace
