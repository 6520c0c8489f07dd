#include "widgets/LightNumberLabel.h"

LightNumberLabel* LightNumberLabel::create(std::int64_t value, const char* fontName, float fontSize,
                                           const std::string& prefix, const std::string& suffix,
                                           NumberType type) {
    auto* label = new LightNumberLabel();
    label->m_text = NumberText{type, prefix, suffix};
    label->m_count.reset(value);
    if (!label->initWithString(label->formatNumber(value), fontName ? fontName : "", fontSize)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void LightNumberLabel::setNumber(std::int64_t value, bool animate, float seconds) {
    m_count.setNumber(value, animate, seconds);
    setString(formatNumber(m_count.shown()));
}

void LightNumberLabel::draw() {
    if (m_count.step()) setString(formatNumber(m_count.shown()));
    LightLabelTTF::draw();
}
