// The tournament countdown: its text for a few values, the clamps and their log lines, the steps
// across a day and an hour, and the delegate told one step after the zeros show.
#include "WidgetsFixture.h"
#include "widgets/TournamentTimer.h"

using namespace widgets_test;

namespace {

// Checks the countdown's text and clamping, then its steps on a running scene. A timer counts only
// after start() and while it is on the stage, and it takes one step every 60 frames.
// CountingDelegate counts the onTimeOver calls, which shows both that the call comes one step
// after the zeros and that it is not repeated.
struct CountingDelegate : TimerDelegate {
    void onTimeOver() override { ++calls; }
    int calls = 0;
};

using TournamentTimerTest = WidgetTest;

TEST_F(TournamentTimerTest, ShowsDaysHoursMinutesSecondsWithinItsRange) {
    struct Case {
        std::int64_t seconds;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {90061, "01:01:01:01", nullptr},
        {0, "00:00:00:00", nullptr},
        {-5, "00:00:00:00", "server time error < min"},
        {8639999, "99:23:59:59", nullptr},
        {9000000, "99:23:59:59", "server time error > max"},
    };
    for (const Case& c : cases) {
        // The log may already hold the same line, so the check is for one more than before and not
        // for a total.
        const size_t before = c.logged ? m_h.log().count(c.logged) : 0;
        TournamentTimer* timer = TournamentTimer::create(c.seconds, nullptr);
        EXPECT_EQ(timer->getString(), c.text) << c.seconds;
        if (c.logged) {
            EXPECT_EQ(m_h.log().count(c.logged), before + 1) << c.seconds;
        }
        EXPECT_EQ(timer->getFontSize(), 25);
        EXPECT_EQ(timer->getFontName(), "fonts/Bebas Neue.ttf");
    }
}

TEST_F(TournamentTimerTest, StepsOnceASecondAndTellsTheDelegateAfterTheZeros) {
    CountingDelegate delegate;
    TournamentTimer* timer = TournamentTimer::create(3600, &delegate);
    scene()->addChild(timer);
    m_h.frames(120);
    EXPECT_EQ(timer->getString(), "00:01:00:00") << "nothing before start()";
    timer->start();
    m_h.frames(60);
    EXPECT_EQ(timer->getString(), "00:00:59:59");

    // Leaving the stage stops the count; it does not resume by itself.
    timer->retain();
    timer->removeFromParent();
    scene()->addChild(timer);
    timer->release();
    m_h.frames(120);
    EXPECT_EQ(timer->getString(), "00:00:59:59");

    // 86400 seconds is exactly one day, so a single step has to borrow through all four fields.
    TournamentTimer* day = TournamentTimer::create(86400, nullptr);
    scene()->addChild(day);
    day->start();
    m_h.frames(60);
    EXPECT_EQ(day->getString(), "00:23:59:59");

    CountingDelegate late;
    // -5 is clamped to 0, so the zeros show from the beginning and the first step, at frame 60, is
    // already the one that tells the delegate.
    TournamentTimer* ended = TournamentTimer::create(-5, &late);
    scene()->addChild(ended);
    ended->start();
    m_h.frames(59);
    EXPECT_EQ(late.calls, 0);
    m_h.frames(1);
    EXPECT_EQ(late.calls, 1) << "60 frames after start";
    m_h.frames(300);
    EXPECT_EQ(late.calls, 1);

    CountingDelegate two;
    TournamentTimer* short_ = TournamentTimer::create(2, &two);
    scene()->addChild(short_);
    short_->start();
    // From 2 the text reaches zero at frame 120 and the call comes at frame 180.
    m_h.frames(120);
    EXPECT_EQ(short_->getString(), "00:00:00:00");
    EXPECT_EQ(two.calls, 0);
    m_h.frames(60);
    EXPECT_EQ(two.calls, 1) << "N + 1 seconds after start";
    // The first timer has been back on the stage for 720 frames by now without counting, so its
    // delegate was not called either.
    EXPECT_EQ(timer->getString(), "00:00:59:59");
    EXPECT_EQ(delegate.calls, 0);
}

}  // namespace
