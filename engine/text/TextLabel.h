#pragma once
// A text label in a TTF file or a system font. Its size comes from the fixed
// metrics (TextMetrics.h): a code point is half the font size wide, a line is
// one font size high; with a box size given, the content size is the box.
// Shadow and outline are drawn inside the box. A missing font file is
// recorded in the resource log and the label works all the same. Opacity and
// colour are its own. Main thread only.
#include <string>

#include "base/Geometry.h"
#include "render/Renderer.h"
#include "scene/Node.h"
#include "text/TextMetrics.h"

namespace eng {

class TextLabel : public Node {
public:
    static constexpr const char* kDefaultFont = "Arial";
    static constexpr float kDefaultFontSize = 12;

    [[nodiscard]] static TextLabel* create();
    [[nodiscard]] static TextLabel* create(const std::string& text, const std::string& fontName,
                                           float fontSize);
    [[nodiscard]] static TextLabel* create(const std::string& text, const std::string& fontName,
                                           float fontSize, const Size& dimensions,
                                           TextHAlignment hAlignment = TextHAlignment::Center,
                                           TextVAlignment vAlignment = TextVAlignment::Top);

    TextLabel() = default;
    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool initWithString(const std::string& text, const std::string& fontName,
                                              float fontSize, const Size& dimensions = Size(),
                                              TextHAlignment hAlignment = TextHAlignment::Center,
                                              TextVAlignment vAlignment = TextVAlignment::Top);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    // The box: both sides set fix the content size; a width alone wraps the
    // text to it (the height follows the lines); zero is no box.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment) { m_hAlignment = alignment; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment) { m_vAlignment = alignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    // Lines as laid out (after wrapping to the box width).
    size_t getLineCount() const { return m_lineCount; }

    void enableShadow(const Size& offset, float opacity, float blur, bool applyNow = true);
    void disableShadow(bool applyNow = true);
    bool hasShadow() const { return m_shadow; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    float getShadowOpacity() const { return m_shadowOpacity; }
    float getShadowBlur() const { return m_shadowBlur; }

    void enableOutline(const Color3B& color, float size, bool applyNow = true);
    void disableOutline(bool applyNow = true);
    bool hasOutline() const { return m_outline; }
    const Color3B& getOutlineColor() const { return m_outlineColor; }
    float getOutlineSize() const { return m_outlineSize; }

    // The colour the glyphs are filled with, apart from the node's colour.
    void setFontFillColor(const Color3B& color, bool applyNow = true);
    const Color3B& getFontFillColor() const { return m_fillColor; }

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    // True when the font names a file (.ttf, .otf) that is not there.
    bool isFontMissing() const { return m_fontMissing; }

    void paint(Renderer& renderer) override;
    std::string describe() const override;

protected:
    // Recomputes the content size from the text, font size and box.
    void relayout();

private:
    void checkFont();

    std::string m_text;
    // The drawing of the last frame painted, its lines broken again only
    // when the text, size or box width changed.
    TextDraw m_drawing;
    std::string m_drawnText;
    float m_drawnAdvance = -1, m_drawnWidth = -1;
    std::string m_fontName = kDefaultFont;
    float m_fontSize = kDefaultFontSize;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Center;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    size_t m_lineCount = 0;
    bool m_fontMissing = false;

    bool m_shadow = false;
    Size m_shadowOffset;
    float m_shadowOpacity = 0;
    float m_shadowBlur = 0;
    bool m_outline = false;
    Color3B m_outlineColor;
    float m_outlineSize = 0;
    Color3B m_fillColor;
};

}  // namespace eng
