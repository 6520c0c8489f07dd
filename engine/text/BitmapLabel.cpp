/*
 * Lays out text in fixed metrics whose line height is read from a .fnt file. A font change runs
 * loadFont, which settles the line height and placeholder flag, and then relayout, which turns
 * text, line height and width into a line count and content size; the order matters because
 * relayout uses what loadFont found. Text and width changes need relayout only. Painting repeats
 * the same wrapping into a cached TextDraw, so the drawn lines agree with the measured box.
 */
#include "text/BitmapLabel.h"

#include <charconv>
#include <sstream>

#include "art/ResourceLog.h"
#include "base/Create.h"
#include "render/Renderer.h"
#include "services/FileUtils.h"

namespace eng {

BitmapLabel* BitmapLabel::create() {
    return eng::create<BitmapLabel>();
}

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    return eng::createWith<BitmapLabel>(&BitmapLabel::initWithString, text, fntFile, width, alignment);
}

bool BitmapLabel::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // With no text this gives zero lines and a zero content size; no font is looked up, so nothing
    // is logged.
    relayout();
    return true;
}

bool BitmapLabel::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_fntFile = fntFile;
    m_width = width;
    m_alignment = alignment;
    loadFont();
    relayout();
    return true;
}

// Only the first "common" line counts: if it has no usable height the search ends there. On
// failure lineHeight is left untouched. "common lineHeight=36 base=28" gives 36, since the number
// parse stops at the blank.
bool BitmapLabel::readLineHeight(const std::string& fntText, float& lineHeight) {
    std::istringstream in(fntText);
    std::string line;
    while (std::getline(in, line)) {
        // The seventh character must be a blank or tab, so a longer word that starts with "common"
        // is not taken for the tag.
        if (line.compare(0, 6, "common") != 0 || (line.size() > 6 && line[6] != ' ' && line[6] != '\t'))
            continue;
        size_t at = line.find("lineHeight=");
        if (at == std::string::npos) return false;
        const char* b = line.data() + at + 11;
        const char* e = line.data() + line.size();
        float value = 0;
        auto result = std::from_chars(b, e, value);
        // Written as !(value > 0) so that NaN is refused along with zero and negative heights.
        if (result.ec != std::errc() || result.ptr == b || !(value > 0)) return false;
        lineHeight = value;
        return true;
    }
    return false;
}

void BitmapLabel::loadFont() {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(m_fntFile);
    ResourceStatus status = ResourceStatus::Found;
    // Reset first, so that a failed load does not keep the previous font's height.
    m_lineHeight = kFallbackLineHeight;
    float declared = 0;
    if (m_fntFile.empty() || !files->isFileExist(path)) {
        status = ResourceStatus::Missing;
    } else {
        bool ok = false;
        std::string text = files->getFileData(path, &ok);
        if (ok && readLineHeight(text, declared)) {
            m_lineHeight = declared;
        } else {
            status = ResourceStatus::Undecodable;
        }
    }
    m_placeholder = status != ResourceStatus::Found;
    ResourceLog::getInstance().record(resource_kind::kBitmapFont, m_fntFile, path, status);
}

void BitmapLabel::relayout() {
    // With a line height of 32 the advance is 16, so a width of 100 holds six code points and a
    // full line measures 96, not 100.
    float advance = m_lineHeight * 0.5f;
    std::vector<std::string> laid = text_metrics::wrap(m_text, advance, m_width);
    m_lineCount = laid.size();
    setContentSize(text_metrics::measure(laid, advance, m_lineHeight));
}

void BitmapLabel::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void BitmapLabel::setFntFile(const std::string& fntFile) {
    if (fntFile == m_fntFile) return;
    m_fntFile = fntFile;
    loadFont();
    relayout();
}

void BitmapLabel::setWidth(float width) {
    m_width = width;
    relayout();
}

void BitmapLabel::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
}

void BitmapLabel::setColor(const Color3B& color) {
    Node::setColor(color);
}

std::string BitmapLabel::describe() const {
    std::string out = Node::describe();
    out += " text=\"" + m_text + "\"";
    if (!m_fntFile.empty()) out += " res=" + m_fntFile;
    if (m_placeholder) out += " placeholder";
    return out;
}

void BitmapLabel::paint(Renderer& renderer) {
    // The font's glyph pictures are not drawn; the text is, in its box.
    if (m_text.empty()) return;
    TextDraw& text = m_drawing;
    text.advance = m_lineHeight * 0.5f;
    // These three values decide the line breaks, so alignment or colour can change without
    // wrapping again. The first paint always wraps, because m_drawnText starts empty and empty
    // text has already returned.
    if (m_text != m_drawnText || text.advance != m_drawnAdvance || m_width != m_drawnWidth) {
        text.lines = text_metrics::wrap(m_text, text.advance, m_width);
        m_drawnText = m_text;
        m_drawnAdvance = text.advance;
        m_drawnWidth = m_width;
    }
    text.lineHeight = m_lineHeight;
    text.fontPixels = m_lineHeight * 0.8f;
    text.box = getContentSize();
    text.hAlign = static_cast<int>(m_alignment);
    text.vAlign = 0;
    text.color = getColor();
    text.alpha = getOpacity() / 255.0f;
    renderer.drawText(text);
}

}  // namespace eng
