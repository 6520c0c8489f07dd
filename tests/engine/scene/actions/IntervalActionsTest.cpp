/*
 * Runs timed actions on probe nodes in frames of 1/60 s and checks where they end, what they pass
 * through and what a stop, a clone or a bad argument does. A table covers the end states; the
 * later tests pick out what an end state can't show, such as the path of a jump or the direction
 * of a turn. A new probe starts at (10, 20) with scale 1 and no rotation, and the expected numbers
 * build on that unless a test sets its own start.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"

namespace actions_test {
namespace {

using eng::Vec2;

struct EndCase {
    const char* name;
    // A factory rather than an action: the action is made when its row runs, so none has to
    // survive the frames of earlier rows with only the pool holding it.
    eng::Action* (*make)();
    int frames;                        // frames of 1/60 s until the end state
    std::vector<const char*> setters;  // virtual setters the action must go through
    std::function<void(const Probe*)> expectEnd;
    std::function<void(Probe*)> prepare = nullptr;  // start state other than the default
};

// Every kind of timed action: still running one frame before its duration, then
// exactly on its end state, reached through the node's virtual setters.
TEST_F(ActionsTest, EveryKindEndsExactlyOnItsEndStateThroughTheVirtualSetters) {
    // The By actions work from the start state: MoveBy (0.1, -5) from (10, 20) ends at (10.1, 15),
    // and TintBy from 200 gives 100 and 220, while 200 - 300 is clamped to 0. Speed 2 halves a 1 s
    // move to 30 frames. Sums such as 10 + 0.1f are left unreduced so that they round as a float
    // addition does.
    const EndCase cases[] = {
        {"MoveTo",
         []() -> eng::Action* { return eng::MoveTo::create(0.5f, Vec2(100.3f, -7.1f)); },
         30,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(100.3f, -7.1f)); }},
        {"MoveBy",
         []() -> eng::Action* { return eng::MoveBy::create(0.25f, Vec2(0.1f, -5)); },
         15,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(10 + 0.1f, 15)); }},
        {"JumpTo",
         []() -> eng::Action* { return eng::JumpTo::create(0.5f, Vec2(200.7f, 20), 50, 2); },
         30,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(200.7f, 20)); }},
        {"JumpBy",
         []() -> eng::Action* { return eng::JumpBy::create(0.5f, Vec2(30, -0.3f), 40, 3); },
         30,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(40, 20 - 0.3f)); }},
        {"BezierTo",
         []() -> eng::Action* {
             return eng::BezierTo::create(1.0f, Vec2(200, 200), Vec2(360, -80), Vec2(300.3f, 400));
         },
         60,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(300.3f, 400)); }},
        {"BezierBy",
         []() -> eng::Action* {
             return eng::BezierBy::create(0.5f, Vec2(50, 90), Vec2(-20, 90), Vec2(1.1f, 2));
         },
         30,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(10 + 1.1f, 22)); }},
        {"ScaleTo uniform",
         []() -> eng::Action* { return eng::ScaleTo::create(0.2f, 1.15f); },
         12,
         {"scaleX", "scaleY"},
         [](const Probe* p) {
             EXPECT_EQ(p->getScaleX(), 1.15f);
             EXPECT_EQ(p->getScaleY(), 1.15f);
         }},
        {"ScaleTo x/y",
         []() -> eng::Action* { return eng::ScaleTo::create(0.35f, -1, 0.3f); },
         21,
         {"scaleX", "scaleY"},
         [](const Probe* p) {
             EXPECT_EQ(p->getScaleX(), -1.0f);
             EXPECT_EQ(p->getScaleY(), 0.3f);
         }},
        {"ScaleBy x/y",
         []() -> eng::Action* { return eng::ScaleBy::create(0.1f, 2, 0.5f); },
         6,
         {"scaleX", "scaleY"},
         [](const Probe* p) {
             // ScaleBy multiplies: from the prepared 1.5, 1.5 * 2 = 3 and 1.5 * 0.5 = 0.75.
             EXPECT_EQ(p->getScaleX(), 3.0f);
             EXPECT_EQ(p->getScaleY(), 0.75f);
         },
         [](Probe* p) { p->setScale(1.5f); }},
        {"RotateTo uniform",
         []() -> eng::Action* { return eng::RotateTo::create(1.0f, -10); },
         60,
         {"rotationX", "rotationY"},
         [](const Probe* p) {
             EXPECT_EQ(p->getRotationX(), -10.0f);
             EXPECT_EQ(p->getRotationY(), -10.0f);
         },
         [](Probe* p) { p->setRotation(-180); }},
        {"RotateTo x/y",
         []() -> eng::Action* { return eng::RotateTo::create(0.5f, 33.3f, -45); },
         30,
         {"rotationX", "rotationY"},
         [](const Probe* p) {
             EXPECT_EQ(p->getRotationX(), 33.3f);
             EXPECT_EQ(p->getRotationY(), -45.0f);
         }},
        {"RotateBy uniform",
         []() -> eng::Action* { return eng::RotateBy::create(0.5f, 720); },
         30,
         {"rotationX", "rotationY"},
         [](const Probe* p) {
             // 10 + 720 = 730: a relative turn is not folded into one circle, so whole turns
             // survive.
             EXPECT_EQ(p->getRotationX(), 730.0f);
             EXPECT_EQ(p->getRotationY(), 730.0f);
         },
         [](Probe* p) { p->setRotation(10); }},
        {"RotateBy x/y",
         []() -> eng::Action* { return eng::RotateBy::create(0.5f, 90, -0.7f); },
         30,
         {"rotationX", "rotationY"},
         [](const Probe* p) {
             EXPECT_EQ(p->getRotationX(), 90.0f);
             EXPECT_EQ(p->getRotationY(), -0.7f);
         }},
        {"FadeIn",
         []() -> eng::Action* { return eng::FadeIn::create(0.2f); },
         12,
         {"opacity"},
         [](const Probe* p) { EXPECT_EQ(p->getOpacity(), 255); }},
        {"FadeOut",
         []() -> eng::Action* { return eng::FadeOut::create(0.3f); },
         18,
         {"opacity"},
         [](const Probe* p) { EXPECT_EQ(p->getOpacity(), 0); }},
        {"FadeTo",
         []() -> eng::Action* { return eng::FadeTo::create(0.4f, 127); },
         24,
         {"opacity"},
         [](const Probe* p) { EXPECT_EQ(p->getOpacity(), 127); },
         [](Probe* p) { p->setOpacity(0); }},
        {"TintTo",
         []() -> eng::Action* { return eng::TintTo::create(1.0f, 128, 64, 1); },
         60,
         {"color"},
         [](const Probe* p) { EXPECT_EQ(p->getColor(), eng::Color3B(128, 64, 1)); }},
        {"TintBy (clamped)",
         []() -> eng::Action* { return eng::TintBy::create(0.5f, -100, 20, -300); },
         30,
         {"color"},
         [](const Probe* p) { EXPECT_EQ(p->getColor(), eng::Color3B(100, 220, 0)); },
         [](Probe* p) { p->setColor(eng::Color3B(200, 200, 200)); }},
        {"Blink",
         []() -> eng::Action* { return eng::Blink::create(0.5f, 5); },
         30,
         {"visible"},
         [](const Probe* p) { EXPECT_TRUE(p->isVisible()); }},
        {"ProgressTo",
         []() -> eng::Action* { return eng::ProgressTo::create(0.4f, 100); },
         24,
         {"percentage"},
         [](const Probe* p) { EXPECT_EQ(p->percentage, 100.0f); },
         [](Probe* p) { p->percentage = 37.5f; }},
        {"ProgressFromTo",
         []() -> eng::Action* { return eng::ProgressFromTo::create(0.4f, 100, 33.3f); },
         24,
         {"percentage"},
         [](const Probe* p) { EXPECT_EQ(p->percentage, 33.3f); }},
        {"OrbitCamera (dialog turn in)",
         []() -> eng::Action* { return eng::OrbitCamera::create(0.2f, 1, 0, 45, -45, 0, 0); },
         12,
         {},
         [](const Probe* p) {
             // After the duration the arguments are pairs of start and change: radius 1 + 0,
             // angleZ 45 - 45 = 0, angleX 0 + 0. The result is read from the camera, so the row
             // lists no setters.
             EXPECT_EQ(p->getCamera().radius, 1.0f);
             EXPECT_EQ(p->getCamera().angleZ, 0.0f);
             EXPECT_EQ(p->getCamera().angleX, 0.0f);
         }},
        {"OrbitCamera (flip)",
         []() -> eng::Action* { return eng::OrbitCamera::create(0.3f, 1, 0.5f, 270, 90, 90, -0.1f); },
         18,
         {},
         [](const Probe* p) {
             EXPECT_EQ(p->getCamera().radius, 1.5f);
             // 270 + 90 stays 360 rather than wrapping to 0.
             EXPECT_EQ(p->getCamera().angleZ, 360.0f);
             EXPECT_EQ(p->getCamera().angleX, 90 - 0.1f);
         }},
        {"DelayTime",
         []() -> eng::Action* { return eng::DelayTime::create(0.5f); },
         30,
         {},
         [](const Probe* p) { EXPECT_TRUE(p->calls.empty()); }},
        {"Speed",
         []() -> eng::Action* { return eng::Speed::create(eng::MoveBy::create(1.0f, Vec2(60, 0)), 2); },
         30,
         {"position"},
         [](const Probe* p) { EXPECT_EQ(p->getPosition(), Vec2(70, 20)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = addProbe();
        if (c.prepare) {
            c.prepare(p);
            // Setters called by prepare would count as the action's own, so the record is emptied
            // before the action starts.
            p->calls.clear();
        }
        p->runAction(c.make());
        h.frames(c.frames - 1);
        EXPECT_EQ(p->getNumberOfRunningActions(), 1u) << "ended early";
        h.frames(1);
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u) << "still running after its duration";
        c.expectEnd(p);
        // A count of 0 means that the action reached the value without going through this setter,
        // so an override in a subclass would be bypassed.
        for (const char* setter : c.setters) EXPECT_GT(p->calls[setter], 0) << setter;
        p->removeFromParent();
    }
}

TEST_F(ActionsTest, MotionsPassThroughTheirPaths) {
    // A jump peaks at its height halfway through a hop.
    probe->runAction(eng::JumpBy::create(1.0f, Vec2(60, 0), 50, 1));
    h.frames(30);
    // Half way the offset is half of 60 in x and the full height in y: (10 + 30, 20 + 50).
    EXPECT_NEAR(probe->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(probe->getPositionY(), 70, 1e-3);
    h.frames(30);
    EXPECT_EQ(probe->getPosition(), Vec2(70, 20));

    // A Bezier path halfway: 1/8 start + 3/8 each control point + 1/8 end.
    Probe* b = addProbe();
    b->setPosition(0, 0);
    b->runAction(eng::BezierTo::create(1.0f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)));
    h.frames(30);
    // In x the controls are 0 and 100 and the end is 100: 37.5 + 12.5 = 50. In y both controls are
    // 100 and both ends 0: 37.5 + 37.5 = 75.
    EXPECT_NEAR(b->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(b->getPositionY(), 75, 1e-3);

    // The first step already counts: one frame of a 0.5 s move is 1/30 of it.
    Probe* m = addProbe();
    m->runAction(eng::MoveTo::create(0.5f, Vec2(40, 20)));
    h.frames(1);
    // 10 + (40 - 10) / 30 = 11; an action that spent its first frame only starting would still be
    // at 10.
    EXPECT_NEAR(m->getPositionX(), 11, 1e-3);
}

TEST_F(ActionsTest, RotateToTakesTheShorterWayRound) {
    struct Case {
        float start, end, halfway;
    };
    // The turn is folded to at most half a circle: from 170 to -170 the difference -340 becomes
    // +20, so half way is 180. From -10 to -180 the difference -170 is short enough already,
    // giving -95. A start of 370 counts as 10, and half way to 20 is 15.
    const Case cases[] = {
        {170, -170, 180},  // across 180, not back through 0
        {-10, -180, -95},  // the collection panel swinging back
        {370, 20, 15},     // a start beyond one turn is folded first
        {0, 90, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Probe* p = addProbe();
        p->setRotation(c.start);
        p->runAction(eng::RotateTo::create(1.0f, c.end));
        h.frames(30);
        EXPECT_NEAR(p->getRotationX(), c.halfway, 1e-3);
        h.frames(30);
        // The end is the angle asked for, not an equivalent one: 170 + 20 is 190, yet the node
        // must read -170.
        EXPECT_EQ(p->getRotationX(), c.end);
        EXPECT_EQ(p->getRotationY(), c.end);
        p->removeFromParent();
    }
}

TEST_F(ActionsTest, FadeAndTintChangeThePlainNodeAloneNotItsChildren) {
    Probe* child = Probe::create();
    probe->addChild(child);
    probe->runAction(eng::FadeOut::create(0.2f));
    probe->runAction(eng::TintTo::create(0.2f, 0, 0, 0));
    h.frames(12);
    EXPECT_EQ(probe->getOpacity(), 0);
    EXPECT_EQ(probe->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getColor(), eng::Color3B(255, 255, 255));
    // Stricter than the values above: a setter called on the child with an unchanged value would
    // be recorded and fail here.
    EXPECT_TRUE(child->calls.empty());
}

TEST_F(ActionsTest, FadeInStartsFromTransparentWhateverTheOpacityWas) {
    // The fade entrance of a dialog's content: opaque before, seen rising from 0.
    probe->runAction(eng::FadeIn::create(0.2f));
    h.frames(1);
    EXPECT_EQ(probe->getOpacity(), 21);  // 255 / 12, truncated
    h.frames(5);
    // 6 of 12 frames give 127.5, truncated to 127; rounding would give 128.
    EXPECT_EQ(probe->getOpacity(), 127);
    h.frames(6);
    EXPECT_EQ(probe->getOpacity(), 255);
}

TEST_F(ActionsTest, BlinkHidesTheFirstHalfOfEachBlinkAndRestoresVisibilityWhenStopped) {
    std::string seen;
    probe->runAction(eng::Blink::create(0.45f, 2));  // two blinks of 13.5 frames
    for (int i = 0; i < 27; ++i) {
        h.frames(1);
        seen += probe->isVisible() ? 'v' : '-';
    }
    // The node is hidden while the time within a blink is under 6.75 frames, so frames 1 to 6 are
    // hidden and 7 to 13 shown. The second blink starts at 13.5, which hides frames 14 to 20,
    // seven this time. Frame 27 completes the last blink, where the restored visibility gives the
    // final 'v'.
    EXPECT_EQ(seen, "------vvvvvvv-------vvvvvvv");

    // Stopped while hidden, the node shows again; a node hidden before stays hidden.
    struct Case {
        bool visibleBefore;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.visibleBefore);
        Probe* p = addProbe();
        p->setVisible(c.visibleBefore);
        auto* blink = eng::Blink::create(1.0f, 3);
        blink->setTag(7);
        p->runAction(blink);
        // Three blinks in 60 frames are 20 frames each, hidden for the first 10, so the stop after
        // frame 3 falls in a hidden stretch.
        h.frames(3);
        p->stopActionByTag(7);
        // The visibility from before the run comes back; simply showing the node on stop would
        // fail the second case.
        EXPECT_EQ(p->isVisible(), c.visibleBefore);
    }
}

TEST_F(ActionsTest, ProgressLeavesNodesWithoutAPercentageAlone) {
    eng::Node* plain = eng::Node::create();
    scene->addChild(plain);
    // The action has no percentage to write to here, yet it must run out its time and leave the
    // node idle.
    plain->runAction(eng::ProgressTo::create(0.1f, 50));
    probe->runAction(eng::ProgressTo::create(0.1f, 50));
    h.frames(3);
    EXPECT_NEAR(probe->percentage, 25, 1e-3);
    h.frames(3);
    EXPECT_EQ(probe->percentage, 50.0f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CloneRunsTheSameActionAfresh) {
    auto* move = eng::MoveBy::create(0.1f, Vec2(5, 5));
    probe->runAction(move);
    // The clone is taken half way through the original's run, so inherited elapsed time or an
    // inherited start position would show up in the other probe.
    h.frames(3);
    Probe* other = addProbe();
    other->setPosition(100, 100);
    other->runAction(move->clone());
    h.frames(3);
    EXPECT_EQ(probe->getPosition(), Vec2(15, 25));
    EXPECT_NEAR(other->getPositionX(), 102.5f, 1e-3);  // started from its own place, half way
    h.frames(3);
    EXPECT_EQ(other->getPosition(), Vec2(105, 105));
}

TEST_F(ActionsTest, BadArgumentsGiveNull) {
    // With no blinks there is no length for one blink, so create refuses.
    EXPECT_EQ(eng::Blink::create(1.0f, 0), nullptr);
    // A negative duration is an immediate action, not an error.
    auto* now = eng::MoveTo::create(-1.0f, Vec2(1, 2));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getDuration(), 0.0f);
    probe->runAction(now);
    // One frame is enough for an action of zero duration to land on its end.
    h.frames(1);
    EXPECT_EQ(probe->getPosition(), Vec2(1, 2));
}

}  // namespace
}  // namespace actions_test
