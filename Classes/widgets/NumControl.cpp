/*
 * Shows a formatted number in a label and moves it to new values on a timer. initWith stores the
 * settings that init then reads, so they must be set first. setNum picks the step and starts or
 * stops the timer, and countStep advances the shown value until it reaches the target.
 */
#include "widgets/NumControl.h"

#include "util/Util.h"

NumControl* NumControl::create(std::int64_t value, const eng::Size& size, int format, int fontSize) {
    return eng::createWith<NumControl>(&NumControl::initWith, value, size, fontSize, format);
}

bool NumControl::initWith(std::int64_t value, const eng::Size& size, int fontSize, int format) {
    m_size = size;
    m_fontSize = fontSize;
    m_format = format;
    m_start = value;
    return init();
}

bool NumControl::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(m_size);
    m_label = eng::TextLabel::create("0", "fonts/Bebas Neue.ttf", static_cast<float>(m_fontSize));
    addChild(m_label.get());
    m_label->setPosition(eng::Vec2(m_size.width / 2, m_size.height / 2));
    setNum(m_start, false);
    return true;
}

std::string NumControl::formatValue(std::int64_t value) const {
    switch (m_format) {
        case 1:
            return "$ " + Util::formatCoins(value);
        case 2:
            return "$ " + Util::formatCoins2(value);
        case 3:
            return Util::formatCoins(value);
        case 4:
            return Util::formatCoins2(value);
        default:
            return Util::formatNumber(value);
    }
}

void NumControl::showValue() {
    m_label->setString(formatValue(m_shown));
}

void NumControl::setNum(std::int64_t value, bool animate) {
    // A count starts from the previous target, even if an earlier count had not reached it.
    // Integer division drops the remainder: 0 to 100 gives step 3, so the 34th tick would reach
    // 102 and is cut to 100.
    m_step = (value - m_target) / kSteps;
    m_shown = m_target;
    const std::int64_t previous = m_target;
    m_target = value;
    if (!animate) {
        m_shown = value;
        unschedule(&NumControl::countStep);
    } else {
        // Differences below kSteps divide to 0, so they move by one: 10 to 15 takes five ticks.
        // Equal values keep step 0, and the first tick ends the count.
        if (m_step == 0) m_step = previous < value ? 1 : (previous > value ? -1 : 0);
        schedule(&NumControl::countStep, kStepSeconds);
    }
    showValue();
}

void NumControl::countStep(float) {
    m_shown += m_step;
    const bool arrived = m_step > 0 ? m_shown >= m_target : m_shown <= m_target;
    if (arrived) {
        m_shown = m_target;
        unschedule(&NumControl::countStep);
    }
    showValue();
}

void NumControl::onExit() {
    eng::Layer::onExit();
    cleanup();
}
