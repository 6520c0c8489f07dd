/*
 * Interpolates a label's number from the value it holds at the start. startWithTarget must run
 * before update to read that value, and each update hands the label a finished number through
 * setValue.
 */
#include "widgets/NumberTo.h"

#include "widgets/NumberLabel.h"

NumberTo* NumberTo::create(float duration, std::int64_t value) {
    auto* action = new NumberTo();
    action->initWithDuration(duration);
    action->m_to = value;
    action->autorelease();
    return action;
}

NumberTo* NumberTo::clone() const {
    return create(m_duration, m_to);
}

void NumberTo::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (auto* label = dynamic_cast<NumberLabel*>(target)) m_from = label->getValue();
}

void NumberTo::update(float t) {
    auto* label = dynamic_cast<NumberLabel*>(m_target);
    if (!label) return;
    // The end is set from the integer itself, because a double cannot hold every 64-bit value.
    // Earlier frames drop the fraction: 0 to 5 at t 0.5 shows 2.
    if (t >= 1) {
        label->setValue(m_to);
        return;
    }
    const double value = static_cast<double>(m_from) +
                         static_cast<double>(t) * (static_cast<double>(m_to) - static_cast<double>(m_from));
    label->setValue(static_cast<std::int64_t>(value));
}
