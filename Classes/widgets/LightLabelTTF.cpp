/*
 * Keeps two identical text labels stacked at the centre of one node. Every change of text,
 * alignment, colour or opacity goes to both, so they stay matched. The labels are created in
 * initWithString(), and the setters use them without a check, so it must have succeeded first.
 */
#include "widgets/LightLabelTTF.h"

#include "base/Create.h"

LightLabelTTF* LightLabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return eng::createWith<LightLabelTTF>(&LightLabelTTF::initWithString, text, fontName, fontSize);
}

bool LightLabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    if (!eng::Node::init()) return false;
    m_text = text;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    m_lower = eng::TextLabel::create(text, fontName, fontSize);
    addChild(m_lower.get());
    m_upper = eng::TextLabel::create(text, fontName, fontSize);
    addChild(m_upper.get());
    centre();
    return true;
}

// The lower label alone sets the node's size; the upper one has the same text and font. It runs
// again after each text change, because the size may change with the text.
void LightLabelTTF::centre() {
    const eng::Size size = m_lower->getContentSize();
    setContentSize(size);
    m_lower->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    m_upper->setPosition(eng::Vec2(size.width / 2, size.height / 2));
}

void LightLabelTTF::setString(const std::string& text) {
    m_text = text;
    m_lower->setString(text);
    m_upper->setString(text);
    centre();
}

void LightLabelTTF::setHorizontalAlignment(eng::TextHAlignment alignment) {
    m_lower->setHorizontalAlignment(alignment);
    m_upper->setHorizontalAlignment(alignment);
}

void LightLabelTTF::setColor(const eng::Color3B& color) {
    eng::Node::setColor(color);
    m_lower->setColor(color);
    m_upper->setColor(color);
}

void LightLabelTTF::setOpacity(std::uint8_t opacity) {
    eng::Node::setOpacity(opacity);
    m_lower->setOpacity(opacity);
    m_upper->setOpacity(opacity);
}
