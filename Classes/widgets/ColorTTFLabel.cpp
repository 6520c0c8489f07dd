/*
 * Builds a row of coloured text by adding one label per piece. m_width is the running right edge:
 * appendString() places the next piece there and moves it on, and resetString() puts it back to
 * zero.
 */
#include "widgets/ColorTTFLabel.h"

#include "base/Create.h"
#include "text/TextLabel.h"
#include "util/ZQColor3B.h"

ColorTTFLabel* ColorTTFLabel::create(const std::string& fontName, float fontSize) {
    return eng::create<ColorTTFLabel>(fontName, fontSize);
}

bool ColorTTFLabel::init(const std::string& fontName, float fontSize) {
    if (!eng::Node::init()) return false;
    m_fontName = fontName;
    m_fontSize = fontSize;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    return true;
}

void ColorTTFLabel::appendString(const std::string& text, const eng::Color3B& color) {
    eng::TextLabel* piece = eng::TextLabel::create(text, m_fontName, m_fontSize);
    const eng::Size size = piece->getContentSize();
    // With 30 already used, a piece 20 wide is centred at 40 and the row grows to 50.
    piece->setPosition(eng::Vec2(m_width + size.width / 2, 0));
    piece->setColor(color);
    m_width += size.width;
    addChild(piece);
    // The row takes the height of the latest piece, not of the tallest.
    setContentSize(eng::Size(m_width, size.height));
}

void ColorTTFLabel::setString(eng::Array* pieces) {
    if (!pieces) return;
    for (eng::Ref* item : pieces->items()) {
        auto* piece = dynamic_cast<eng::Dictionary*>(item);
        // Entries that are not dictionaries are skipped; one without text still appends an empty
        // piece.
        if (!piece) continue;
        auto* text = dynamic_cast<eng::String*>(piece->get("content"));
        auto* color = dynamic_cast<ZQColor3B*>(piece->get("color"));
        appendString(text ? text->value() : std::string(),
                     color ? color->getColor() : eng::Color3B(255, 255, 255));
    }
}

void ColorTTFLabel::resetString() {
    removeAllChildren();
    m_width = 0;
}
