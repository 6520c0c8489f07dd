/*
 * Draws a number that can count up to its target. setNumber() starts the count, and draw()
 * advances it one step per call, rewriting the text only when step() reports a change.
 */
#include "widgets/LightNumberLabel.h"

LightNumberLabel* LightNumberLabel::create(std::int64_t value, const char* fontName, float fontSize,
                                           const std::string& prefix, const std::string& suffix,
                                           NumberType type) {
    return createCountingLabel<LightNumberLabel>(value, fontName, fontSize, prefix, suffix, type);
}

void LightNumberLabel::setNumber(std::int64_t value, bool animate, float seconds) {
    m_count.setNumber(value, animate, seconds);
    setString(formatNumber(m_count.shown()));
}

void LightNumberLabel::draw() {
    if (m_count.step()) setString(formatNumber(m_count.shown()));
    LightLabelTTF::draw();
}
