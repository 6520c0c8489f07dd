#include "widgets/NumberLabel.h"

#include <cmath>
#include <limits>

#include "util/Util.h"

void NumberCount::setNumber(std::int64_t value, bool animate, float seconds) {
    m_target = value;
    m_step = 1;
    const bool timed = std::isfinite(seconds) && seconds > 0;
    if (timed) {
        // In double on the whole difference; a step beyond the 64-bit range would be undefined.
        const double step = (static_cast<double>(value) - static_cast<double>(m_shown)) / seconds / 60.0;
        if (step >= 9.0e18) {
            m_step = std::numeric_limits<std::int64_t>::max();
        } else if (step >= 1) {
            m_step = static_cast<std::int64_t>(step);
        }
    }
    if (!(animate && timed && value >= m_shown)) m_shown = value;
}

bool NumberCount::step() {
    if (m_shown == m_target) return false;
    // Compared as a distance, so the last step lands on the target instead of past it.
    if (m_shown > m_target || static_cast<std::uint64_t>(m_target) - static_cast<std::uint64_t>(m_shown) <=
                                  static_cast<std::uint64_t>(m_step)) {
        m_shown = m_target;
    } else {
        m_shown += m_step;
    }
    return true;
}

std::string NumberText::format(std::int64_t value) const {
    switch (type) {
        case NumberFormatChips:
            return prefix + Util::formatCoins(value) + suffix;
        case NumberFormatCoins:
            return prefix + Util::formatCoins2(value) + suffix;
        case NumberFormatOriginalDollar:
            return prefix + "$ " + Util::formatNumber(value) + suffix;
        default:
            return prefix + Util::formatNumber(value) + suffix;
    }
}

NumberLabel* NumberLabel::create(std::int64_t value, const char* fontName, float fontSize,
                                 const std::string& prefix, const std::string& suffix, NumberType type) {
    return createCountingLabel<NumberLabel>(value, fontName, fontSize, prefix, suffix, type);
}

void NumberLabel::setLabelSize(const eng::Size& size) {
    m_limit = size;
    m_limitOn = true;
}

void NumberLabel::showCount() {
    setString(formatNumber(m_count.shown()));
    if (!m_limitOn) return;
    const float width = getContentSize().width;
    setScale(width > m_limit.width ? m_limit.width / width : 1.0f);
}

void NumberLabel::setNumber(std::int64_t value, bool animate, float seconds) {
    m_count.setNumber(value, animate, seconds);
    showCount();
}

void NumberLabel::draw() {
    // Only a moving count writes the text: one set over the label ("--" while a value is awaited)
    // stays until the count moves or a value is set.
    if (m_count.step()) showCount();
    eng::TextLabel::draw();
}
