/*
 * Checks easing curves first as plain functions over 0..1, then as wrappers that bend the timing
 * of another action while a node runs it. The action tests share one rhythm: wrap an action, hand
 * it to a probe node, advance the harness by frames of 1/60 s, then read the probe. Durations come
 * out as whole numbers of frames, so 0.5 s is 30 frames. End states are compared exactly; values
 * on the way get a tolerance or a bound.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"

namespace actions_test {
namespace {

using eng::Vec2;

TEST(EaseCurves, EndExactlyAtZeroAndOneAndFollowTheirShape) {
    struct Case {
        const char* name;
        std::function<float(float)> curve;
        // Follows from the formula at t = 0.5: exponentialIn gives 2^-5 = 0.03125, rateIn 2 gives
        // 0.5^2 = 0.25, and backIn is negative because it first pulls away from the target.
        float atHalf;
    };
    const Case cases[] = {
        {"sineIn", eng::ease::sineIn, 0.2928932f},
        {"sineOut", eng::ease::sineOut, 0.7071068f},
        {"sineInOut", eng::ease::sineInOut, 0.5f},
        {"exponentialIn", eng::ease::exponentialIn, 0.03125f},
        {"exponentialOut", eng::ease::exponentialOut, 0.96875f},
        {"exponentialInOut", eng::ease::exponentialInOut, 0.5f},
        {"backIn", eng::ease::backIn, -0.0876975f},
        {"backOut", eng::ease::backOut, 1.0876975f},
        {"backInOut", eng::ease::backInOut, 0.5f},
        {"bounceIn", eng::ease::bounceIn, 0.234375f},
        {"bounceOut", eng::ease::bounceOut, 0.765625f},
        {"bounceInOut", eng::ease::bounceInOut, 0.5f},
        {"elasticIn 0.3", [](float t) { return eng::ease::elasticIn(t, 0.3f); }, -0.015625f},
        {"elasticOut 0.3", [](float t) { return eng::ease::elasticOut(t, 0.3f); }, 1.015625f},
        {"elasticInOut 0.3", [](float t) { return eng::ease::elasticInOut(t, 0.3f); }, 0.5f},
        {"elasticOut 1", [](float t) { return eng::ease::elasticOut(t, 1.0f); }, 1.03125f},
        {"rateIn 2", [](float t) { return eng::ease::rateIn(t, 2); }, 0.25f},
        {"rateOut 2", [](float t) { return eng::ease::rateOut(t, 2); }, 0.7071068f},
        {"rateInOut 2", [](float t) { return eng::ease::rateInOut(t, 2); }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends need exact equality: the bare formula 2^(10(t-1)) gives 1/1024 at t = 0, so
        // without a special case there the action would start slightly off its place.
        EXPECT_EQ(c.curve(0), 0.0f);
        EXPECT_EQ(c.curve(1), 1.0f);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5);
    }
    // Elastic and back curves overshoot on the way; bounce touches 1 before the end.
    EXPECT_GT(eng::ease::elasticOut(0.1f, 0.3f), 1.0f);
    // The first arc is 7.5625 * t^2, which reaches 1 at t = 1/2.75; that fraction is not exact in
    // float, hence the tolerance.
    EXPECT_NEAR(eng::ease::bounceOut(1 / 2.75f), 1.0f, 1e-5);
}

TEST_F(ActionsTest, EveryEaseEndsExactlyOnItsActionsTarget) {
    using Make = eng::ActionInterval* (*)(eng::ActionInterval*);
    struct Case {
        const char* name;
        // A plain function pointer works because the lambdas capture nothing; they spell out the
        // base return type because the pointer types must match exactly.
        Make wrap;
    };
    const Case cases[] = {
        {"EaseSineIn",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseSineIn::create(a); }},
        {"EaseSineOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseSineOut::create(a); }},
        {"EaseSineInOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseSineInOut::create(a); }},
        {"EaseExponentialIn",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseExponentialIn::create(a); }},
        {"EaseExponentialOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseExponentialOut::create(a); }},
        {"EaseBackIn",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseBackIn::create(a); }},
        {"EaseBackOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseBackOut::create(a); }},
        {"EaseBounceIn",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseBounceIn::create(a); }},
        {"EaseBounceOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseBounceOut::create(a); }},
        {"EaseBounceInOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseBounceInOut::create(a); }},
        {"EaseElasticIn",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseElasticIn::create(a); }},
        {"EaseElasticOut period 1",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseElasticOut::create(a, 1.0f); }},
        {"EaseElasticInOut",
         [](eng::ActionInterval* a) -> eng::ActionInterval* {
             return eng::EaseElasticInOut::create(a, 0.45f);
         }},
        {"EaseIn rate 2",
         [](eng::ActionInterval* a) -> eng::ActionInterval* { return eng::EaseIn::create(a, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = addProbe();
        // These coordinates have no exact float form, so adding a scaled difference to the start
        // could miss them by a last bit; the exact comparison below catches that.
        eng::ActionInterval* eased = c.wrap(eng::MoveTo::create(0.5f, Vec2(123.4f, -56.7f)));
        ASSERT_NE(eased, nullptr);
        EXPECT_EQ(eased->getDuration(), 0.5f);
        p->runAction(eased);
        // After 29 of the 30 frames the action must still be listed; the 30th must both finish and
        // remove it.
        h.frames(29);
        EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
        h.frames(1);
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(p->getPosition(), Vec2(123.4f, -56.7f));
        p->removeFromParent();
    }
}

TEST_F(ActionsTest, EasedMotionFollowsTheCurve) {
    // A move eased with back-out overshoots its end, then settles on it.
    probe->setPosition(0, 0);
    probe->runAction(eng::EaseBackOut::create(eng::MoveTo::create(1.0f, Vec2(100, 0))));
    float furthest = 0;
    // Sampled after each frame because the overshoot exists only during the move: at t = 0.5 the
    // curve is 1.0877, so x is about 108.8, past the bound of 105.
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        furthest = std::max(furthest, probe->getPositionX());
    }
    EXPECT_GT(furthest, 105.0f);
    EXPECT_EQ(probe->getPositionX(), 100.0f);

    // Half way through a bounce-out the curve's value at one half applies.
    Probe* b = addProbe();
    b->setPosition(0, 0);
    b->runAction(eng::EaseBounceOut::create(eng::MoveBy::create(1.0f, Vec2(0, 100))));
    h.frames(30);
    // 30 of 60 frames is t = 0.5, where bounce-out is 0.765625, so a move of 100 has covered
    // 76.5625.
    EXPECT_NEAR(b->getPositionY(), 76.5625f, 1e-3);
}

TEST_F(ActionsTest, EaseOverASequenceRunsItsCallAndEndsOnTarget) {
    int calls = 0;
    probe->runAction(eng::EaseSineOut::create(eng::Sequence::create(
        eng::MoveTo::create(0.2f, Vec2(50, 50)), eng::CallFunc::create([&calls] { ++calls; }))));
    // The call takes no time, so the whole sequence lasts 0.2 s, or 12 frames, and the call is
    // reached only at its very end.
    EXPECT_EQ(runUntilIdle(probe), 12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(probe->getPosition(), Vec2(50, 50));
}

TEST_F(ActionsTest, EaseCloneAndBadArguments) {
    auto* eased = eng::EaseElasticOut::create(eng::ScaleTo::create(0.5f, 2), 0.7f);
    auto* copy = eased->clone();
    EXPECT_EQ(copy->getPeriod(), 0.7f);
    EXPECT_EQ(copy->getDuration(), 0.5f);
    // A shared inner action would tie the runs of the original and the clone to the same state.
    EXPECT_NE(copy->getInnerAction(), eased->getInnerAction());
    probe->runAction(copy);
    h.frames(30);
    EXPECT_EQ(probe->getScaleX(), 2.0f);

    EXPECT_EQ(eng::EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(eng::EaseElasticIn::create(eng::DelayTime::create(1), 0), nullptr);
    // An ease maps a finite duration onto 0..1, so an endless action is refused with null and a
    // log line.
    EXPECT_EQ(eng::EaseSineIn::create(eng::RepeatForever::create(eng::DelayTime::create(1))), nullptr);
    EXPECT_TRUE(h.log().contains("Ease: action never ends"));
}

}  // namespace
}  // namespace actions_test
