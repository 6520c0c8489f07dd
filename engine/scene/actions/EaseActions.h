#pragma once
// Easing: a wrapper that runs a timed action along a curve of its fraction.
// Every curve gives exactly 0 at 0 and exactly 1 at 1, so an eased action ends
// on its own end state. Back and elastic curves leave 0..1 on the way.
#include "base/Create.h"
#include "scene/Action.h"

namespace eng {

// The curves, for t in 0..1.
namespace ease {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
}  // namespace ease

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    // Takes the action (retained) and its duration; false when it is null or never ends.
    [[nodiscard]] bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> m_inner;
};

// An ease with a fixed curve.
template <float (*Curve)(float)>
class EaseCurve : public ActionEase {
public:
    // Null when the action is null or never ends.
    [[nodiscard]] static EaseCurve* create(ActionInterval* action) {
        return eng::createWith<EaseCurve>(&EaseCurve::initWithAction, action);
    }
    EaseCurve* clone() const override { return create(m_inner->clone()); }

protected:
    float ease(float t) const override { return Curve(t); }
};

using EaseSineIn = EaseCurve<&ease::sineIn>;
using EaseSineOut = EaseCurve<&ease::sineOut>;
using EaseSineInOut = EaseCurve<&ease::sineInOut>;
using EaseExponentialIn = EaseCurve<&ease::exponentialIn>;
using EaseExponentialOut = EaseCurve<&ease::exponentialOut>;
using EaseExponentialInOut = EaseCurve<&ease::exponentialInOut>;
using EaseBackIn = EaseCurve<&ease::backIn>;
using EaseBackOut = EaseCurve<&ease::backOut>;
using EaseBackInOut = EaseCurve<&ease::backInOut>;
using EaseBounceIn = EaseCurve<&ease::bounceIn>;
using EaseBounceOut = EaseCurve<&ease::bounceOut>;
using EaseBounceInOut = EaseCurve<&ease::bounceInOut>;

// An ease whose curve takes one parameter (the elastic period, the rate).
template <float (*Curve)(float, float)>
class EaseWithParameter : public ActionEase {
public:
    // Null when the action is null or never ends, or the parameter is not above 0.
    [[nodiscard]] static EaseWithParameter* create(ActionInterval* action, float parameter) {
        if (!(parameter > 0)) return nullptr;
        auto* e = eng::createWith<EaseWithParameter>(&EaseWithParameter::initWithAction, action);
        if (e) e->m_parameter = parameter;
        return e;
    }
    EaseWithParameter* clone() const override { return create(m_inner->clone(), m_parameter); }
    float getParameter() const { return m_parameter; }

protected:
    float ease(float t) const override { return Curve(t, m_parameter); }
    float m_parameter = 1;
};

// t to the power rate, and its mirrors.
using EaseIn = EaseWithParameter<&ease::rateIn>;
using EaseOut = EaseWithParameter<&ease::rateOut>;
using EaseInOut = EaseWithParameter<&ease::rateInOut>;

constexpr float kElasticPeriod = 0.3f;

template <float (*Curve)(float, float)>
class EaseElastic : public EaseWithParameter<Curve> {
public:
    [[nodiscard]] static EaseElastic* create(ActionInterval* action, float period = kElasticPeriod) {
        if (!(period > 0)) return nullptr;
        auto* e = eng::createWith<EaseElastic>(&EaseElastic::initWithAction, action);
        if (e) e->m_parameter = period;
        return e;
    }
    EaseElastic* clone() const override { return create(this->m_inner->clone(), this->m_parameter); }
    float getPeriod() const { return this->m_parameter; }
};

using EaseElasticIn = EaseElastic<&ease::elasticIn>;
using EaseElasticOut = EaseElastic<&ease::elasticOut>;
using EaseElasticInOut = EaseElastic<&ease::elasticInOut>;

}  // namespace eng
