/*
 * Bends the time of a wrapped action. ActionEase retains an inner interval action, starts and
 * stops it together with itself, and turns the fraction it is given into another one before
 * passing it to the inner update(). The curves are free functions without state: each hands a
 * formula in double to exactEnds(), which settles the two ends. The inner action sees only the
 * bent fraction, which back and elastic curves carry outside 0..1.
 */
#include "scene/actions/EaseActions.h"

#include <cmath>

#include "base/Log.h"
#include "scene/actions/CompositeActions.h"

namespace eng {
namespace ease {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;

// The end points are exact whatever the curve's arithmetic gives there.
template <class F>
float exactEnds(float t, F curve) {
    // Input outside 0..1 is clamped too. Without this test exponentialIn would start at 2^-10,
    // about 0.001, instead of 0.
    if (t <= 0) return 0.0f;
    if (t >= 1) return 1.0f;
    return static_cast<float>(curve(static_cast<double>(t)));
}

// Four parabolas of equal steepness meet at height 1. As 7.5625 is 2.75 squared, the first reaches
// 1 at t = 1/2.75; the second, centred on 1.5/2.75, dips to 0.75 and is back at 0.25 + 0.75 = 1 at
// 2/2.75.
double bounceOutCurve(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

}  // namespace

float sineIn(float t) {
    return exactEnds(t, [](double x) { return 1 - std::cos(x * kPi / 2); });
}
float sineOut(float t) {
    return exactEnds(t, [](double x) { return std::sin(x * kPi / 2); });
}
float sineInOut(float t) {
    return exactEnds(t, [](double x) { return -0.5 * (std::cos(kPi * x) - 1); });
}

float exponentialIn(float t) {
    return exactEnds(t, [](double x) { return std::pow(2.0, 10 * (x - 1)); });
}
float exponentialOut(float t) {
    return exactEnds(t, [](double x) { return 1 - std::pow(2.0, -10 * x); });
}
float exponentialInOut(float t) {
    return exactEnds(t, [](double x) {
        x *= 2;
        if (x < 1) return 0.5 * std::pow(2.0, 10 * (x - 1));
        return 0.5 * (2 - std::pow(2.0, -10 * (x - 1)));
    });
}

float backIn(float t) {
    // Negative until x passes 1.70158 / 2.70158, about 0.63: at 0.5 it gives about -0.088, so the
    // action first moves backwards.
    return exactEnds(t, [](double x) { return x * x * ((kBackOvershoot + 1) * x - kBackOvershoot); });
}
float backOut(float t) {
    return exactEnds(t, [](double x) {
        x -= 1;
        return x * x * ((kBackOvershoot + 1) * x + kBackOvershoot) + 1;
    });
}
float backInOut(float t) {
    return exactEnds(t, [](double x) {
        const double o = kBackOvershoot * 1.525;
        x *= 2;
        if (x < 1) return x * x * ((o + 1) * x - o) / 2;
        x -= 2;
        return x * x * ((o + 1) * x + o) / 2 + 1;
    });
}

float bounceOut(float t) {
    return exactEnds(t, bounceOutCurve);
}
float bounceIn(float t) {
    return exactEnds(t, [](double x) { return 1 - bounceOutCurve(1 - x); });
}
float bounceInOut(float t) {
    return exactEnds(t, [](double x) {
        if (x < 0.5) return (1 - bounceOutCurve(1 - 2 * x)) * 0.5;
        return bounceOutCurve(2 * x - 1) * 0.5 + 0.5;
    });
}

float elasticIn(float t, float period) {
    const double p = period;
    return exactEnds(t, [p](double x) {
        x -= 1;
        // The shift by p / 4 puts the sine at -1 when x is 0, so the swing arrives at 1 there. p
        // is a divisor and must not be 0.
        return -std::pow(2.0, 10 * x) * std::sin((x - p / 4) * 2 * kPi / p);
    });
}
float elasticOut(float t, float period) {
    const double p = period;
    return exactEnds(
        t, [p](double x) { return std::pow(2.0, -10 * x) * std::sin((x - p / 4) * 2 * kPi / p) + 1; });
}
float elasticInOut(float t, float period) {
    const double p = period;
    return exactEnds(t, [p](double x) {
        x = x * 2 - 1;
        if (x < 0) return -0.5 * std::pow(2.0, 10 * x) * std::sin((x - p / 4) * 2 * kPi / p);
        return std::pow(2.0, -10 * x) * std::sin((x - p / 4) * 2 * kPi / p) * 0.5 + 1;
    });
}

float rateIn(float t, float rate) {
    const double r = rate;
    return exactEnds(t, [r](double x) { return std::pow(x, r); });
}
float rateOut(float t, float rate) {
    const double r = rate;
    return exactEnds(t, [r](double x) { return std::pow(x, 1 / r); });
}
float rateInOut(float t, float rate) {
    const double r = rate;
    return exactEnds(t, [r](double x) {
        x *= 2;
        if (x < 1) return 0.5 * std::pow(x, r);
        return 1 - 0.5 * std::pow(2 - x, r);
    });
}

}  // namespace ease

// ---------------------------------------------------------------- ActionEase

ActionEase::~ActionEase() = default;

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Ease: action is null");
        return false;
    }
    if (dynamic_cast<RepeatForever*>(action)) {
        log("Ease: action never ends");
        return false;
    }
    m_inner = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The stop has to reach the inner action: Blink, for one, restores the node's visibility in
    // its stop().
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Interval actions compare the fraction with 1 to land on their stored end value, so the last
    // step must deliver exactly 1.
    m_inner->update(t >= 1 ? 1.0f : ease(t));
}

}  // namespace eng
