/*
 * Lays out and draws text whose metrics depend on the font size alone, so a missing font file
 * changes a flag and the log but not the layout. Initialisation and the setters for text, font,
 * size and box store their value and end in relayout, which sets the line count and content size.
 * Colour, shadow, outline and alignment setters only store state, which paint copies into a
 * TextDraw each frame. Paint wraps with the same advance and box width as relayout, and both must
 * stay in step for the text to fit its box.
 */
#include "text/TextLabel.h"

#include <algorithm>
#include <cctype>

#include "art/ResourceLog.h"
#include "base/Create.h"
#include "render/Renderer.h"
#include "services/FileUtils.h"

namespace eng {
namespace {

// Decides by extension alone, in any letter case: "fonts/Title.TTF" names a file, while "Arial"
// has no dot and does not.
bool namesFontFile(const std::string& name) {
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes of
    // a UTF-8 name can be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

}  // namespace

TextLabel* TextLabel::create() {
    return eng::create<TextLabel>();
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return eng::createWith<TextLabel>(&TextLabel::initWithString, text, fontName, fontSize, dimensions,
                                      hAlignment, vAlignment);
}

bool TextLabel::init() {
    if (!Node::init()) return false;
    // This call is virtual, so a subclass that overrides initWithString also has its version run
    // for a default label.
    return initWithString("", kDefaultFont, kDefaultFontSize);
}

bool TextLabel::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_fontName = fontName;
    // A negative size becomes zero. Such a label keeps its text and line count, but measures zero
    // unless a box is set, and paint skips it.
    m_fontSize = std::max(0.0f, fontSize);
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    checkFont();
    relayout();
    return true;
}

void TextLabel::checkFont() {
    // Cleared before the early return, so that changing from a missing file to a system font drops
    // the old flag. System fonts are not logged.
    m_fontMissing = false;
    if (!namesFontFile(m_fontName)) return;  // a system font
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(m_fontName);
    m_fontMissing = !files->isRegularFile(path);
    ResourceLog::getInstance().record(resource_kind::kFont, m_fontName, path,
                                      m_fontMissing ? ResourceStatus::Missing : ResourceStatus::Found);
}

void TextLabel::relayout() {
    float advance = m_fontSize * 0.5f;
    std::vector<std::string> laid = text_metrics::wrap(m_text, advance, m_dimensions.width);
    m_lineCount = laid.size();
    Size size = text_metrics::measure(laid, advance, m_fontSize);
    // Each side of the box replaces the measured one independently, and the line count is not cut
    // to the height. At size 20 in a box 100 by 40, a 25-letter word wraps to ten letters a line:
    // three lines measure 60, yet the content height is 40.
    if (m_dimensions.width > 0) size.width = m_dimensions.width;
    if (m_dimensions.height > 0) size.height = m_dimensions.height;
    setContentSize(size);
}

void TextLabel::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void TextLabel::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    checkFont();
    relayout();
}

void TextLabel::setFontSize(float size) {
    // Unlike the text and font name setters, this one lays out again even when the value is
    // unchanged.
    m_fontSize = std::max(0.0f, size);
    relayout();
}

void TextLabel::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    relayout();
}

// Shadow and outline do not enter the content size, so no relayout is needed; the next paint picks
// up the stored values.
void TextLabel::enableShadow(const Size& offset, float opacity, float blur, bool) {
    m_shadow = true;
    m_shadowOffset = offset;
    m_shadowOpacity = opacity;
    m_shadowBlur = blur;
}

void TextLabel::disableShadow(bool) {
    m_shadow = false;
}

void TextLabel::enableOutline(const Color3B& color, float size, bool) {
    m_outline = true;
    m_outlineColor = color;
    m_outlineSize = size;
}

void TextLabel::disableOutline(bool) {
    m_outline = false;
}

void TextLabel::setFontFillColor(const Color3B& color, bool) {
    m_fillColor = color;
}

void TextLabel::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
}

void TextLabel::setColor(const Color3B& color) {
    Node::setColor(color);
}

std::string TextLabel::describe() const {
    std::string out = Node::describe();
    out += " text=\"" + m_text + "\"";
    if (m_fontMissing) out += " font-missing";
    return out;
}

void TextLabel::paint(Renderer& renderer) {
    if (m_text.empty() || m_fontSize <= 0) return;
    TextDraw& text = m_drawing;
    text.advance = m_fontSize * 0.5f;
    // The box height is left out of this test because it affects only placement, not where lines
    // break. The first paint always wraps, as m_drawnText starts empty and the text here is not.
    if (m_text != m_drawnText || text.advance != m_drawnAdvance || m_dimensions.width != m_drawnWidth) {
        text.lines = text_metrics::wrap(m_text, text.advance, m_dimensions.width);
        m_drawnText = m_text;
        m_drawnAdvance = text.advance;
        m_drawnWidth = m_dimensions.width;
    }
    text.lineHeight = m_fontSize;
    text.fontPixels = m_fontSize * 0.8f;
    text.box = getContentSize();
    text.hAlign = static_cast<int>(m_hAlignment);
    text.vAlign = static_cast<int>(m_vAlignment);
    const Color3B& tint = getColor();
    // The node's colour scales the fill colour channel by channel: white leaves it as it is, and a
    // fill of 200 under a tint of 128 gives 200 * 128 / 255 = 100. Multiplying before dividing
    // keeps the fraction from being lost in integer arithmetic.
    text.color = Color3B(static_cast<std::uint8_t>(m_fillColor.r * tint.r / 255),
                         static_cast<std::uint8_t>(m_fillColor.g * tint.g / 255),
                         static_cast<std::uint8_t>(m_fillColor.b * tint.b / 255));
    text.alpha = getOpacity() / 255.0f;
    text.outline = m_outline;
    text.outlineColor = m_outlineColor;
    text.outlineSize = m_outlineSize;
    text.shadow = m_shadow;
    text.shadowOffset = Vec2(m_shadowOffset.width, m_shadowOffset.height);
    text.shadowOpacity = m_shadowOpacity;
    renderer.drawText(text);
}

}  // namespace eng
