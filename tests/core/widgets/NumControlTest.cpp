// The lobby's coin counter: its formats, thirty timed steps, restarts and leaving the stage.
#include "WidgetsFixture.h"
#include "widgets/NumControl.h"

using namespace widgets_test;

namespace {

// Counters are put on the scene so that frames drive them, and countTo then measures a count from
// outside by watching the label's text. It runs at least one frame and checks for a change before
// it checks for arrival, so the final step is included. A count that does not arrive within the
// limit gives -1 for the frames.
class NumControlTest : public WidgetTest {
protected:
    NumControl* counter(std::int64_t value, int format = 0) {
        NumControl* c = NumControl::create(value, eng::Size(200, 40), format, 28);
        scene()->addChild(c);
        return c;
    }
    // Steps (changes of the text) and frames until the counter shows `value`.
    std::pair<int, int> countTo(NumControl* c, std::int64_t value, int limit = 400) {
        int steps = 0;
        std::string last = c->getLabel()->getString();
        for (int frame = 1; frame <= limit; ++frame) {
            m_h.frames(1);
            if (c->getLabel()->getString() != last) {
                ++steps;
                last = c->getLabel()->getString();
            }
            if (c->getShownValue() == value) return {steps, frame};
        }
        return {steps, -1};
    }
};

TEST_F(NumControlTest, FormatsTheValueAndCentresTheLabel) {
    // The index is the format: 1 and 2 put a dollar sign in front, the others show the plain
    // grouped number.
    const char* texts[] = {"1,234,567", "$ 1,234,567", "$ 1,234,567", "1,234,567", "1,234,567", "1,234,567"};
    for (int format = 0; format <= 5; ++format) {
        NumControl* c = counter(1234567, format);
        EXPECT_EQ(c->getLabel()->getString(), texts[format]) << format;
        EXPECT_EQ(c->getLabel()->getPosition(), eng::Vec2(100, 20));
        EXPECT_EQ(c->getContentSize(), eng::Size(200, 40));
        EXPECT_EQ(c->getLabel()->getFontName(), "fonts/Bebas Neue.ttf");
    }
}

TEST_F(NumControlTest, CountsInThirtyStepsEveryThirdFrame) {
    NumControl* c = counter(0);
    c->setNum(3000, true);
    EXPECT_EQ(c->getLabel()->getString(), "0");
    // Two frames last 0.0333 s, just short of 0.0334 s, so the step comes on the third.
    m_h.frames(2);
    EXPECT_EQ(c->getShownValue(), 0) << "0.0334 s is more than two frames";
    m_h.frames(1);
    EXPECT_EQ(c->getShownValue(), 100);
    auto [steps, frames] = countTo(c, 3000);
    EXPECT_EQ(steps, 29);
    // 29 steps in 87 frames are exactly three each, so time left over from one step does not
    // shorten the wait for the next.
    EXPECT_EQ(frames, 87);

    // A difference under thirty steps by one.
    c->setNum(3015, true);
    // 15 / 30 is zero in whole numbers, so the step has to be raised to one or the count would
    // never move: 15 steps of three frames are 45.
    auto [smallSteps, smallFrames] = countTo(c, 3015);
    EXPECT_EQ(smallSteps, 15);
    EXPECT_EQ(smallFrames, 45);
    m_h.frames(10);
    EXPECT_EQ(c->getShownValue(), 3015);

    // Downwards too, and at once without animation.
    c->setNum(15, true);
    // The way back is 3,000 again, so it takes thirty steps of 100, or 90 frames.
    EXPECT_EQ(countTo(c, 15).second, 90);
    c->setNum(99, false);
    EXPECT_EQ(c->getLabel()->getString(), "99");
}

TEST_F(NumControlTest, ARestartBeginsAtThePreviousTargetAndLeavingStopsTheCount) {
    NumControl* c = counter(0);
    c->setNum(3000, true);
    m_h.frames(30);  // ten steps: 1,000 on screen
    EXPECT_EQ(c->getShownValue(), 1000);
    c->setNum(6000, true);
    EXPECT_EQ(c->getShownValue(), 3000) << "from the previous target, not from the screen";
    // The new step is (6,000 - 3,000) / 30 = 100, counted from 3,000.
    m_h.frames(3);
    EXPECT_EQ(c->getShownValue(), 3100);

    // The parent's reference goes with the removal, so the test holds its own until the scene has
    // the counter again.
    c->retain();
    c->removeFromParent();
    m_h.frames(30);
    EXPECT_EQ(c->getShownValue(), 3100);
    scene()->addChild(c);
    c->release();
    m_h.frames(30);
    EXPECT_EQ(c->getShownValue(), 3100) << "the count does not resume by itself";
}

}  // namespace
