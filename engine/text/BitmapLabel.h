#pragma once
// A text label drawn from a bitmap font (.fnt). The font file is asked for by
// name under the placeholder policy: when it is missing or unreadable the
// label still works, marked as a placeholder, and the request is in the
// resource log. Metrics: a line is the font's "common lineHeight=" (32 when
// the file is not there or does not say), a code point is half a line wide.
// Opacity and colour are its own. Main thread only.
#include <string>

#include "base/Geometry.h"
#include "render/Renderer.h"
#include "scene/Node.h"
#include "text/TextMetrics.h"

namespace eng {

class BitmapLabel : public Node {
public:
    static constexpr float kFallbackLineHeight = 32;

    [[nodiscard]] static BitmapLabel* create();
    [[nodiscard]] static BitmapLabel* create(const std::string& text, const std::string& fntFile,
                                             float width = 0,
                                             TextHAlignment alignment = TextHAlignment::Left);

    BitmapLabel() = default;
    [[nodiscard]] bool init() override;
    [[nodiscard]] virtual bool initWithString(const std::string& text, const std::string& fntFile,
                                              float width = 0,
                                              TextHAlignment alignment = TextHAlignment::Left);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setAlignment(TextHAlignment alignment) { m_alignment = alignment; }
    TextHAlignment getAlignment() const { return m_alignment; }
    // Lines wider than this break (0 = no limit).
    void setWidth(float width);
    float getWidth() const { return m_width; }
    float getLineHeight() const { return m_lineHeight; }
    size_t getLineCount() const { return m_lineCount; }

    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    bool isPlaceholder() const { return m_placeholder; }
    const std::string& getResourceName() const { return m_fntFile; }

    // The line height a .fnt file's text declares; false when it declares none.
    static bool readLineHeight(const std::string& fntText, float& lineHeight);

    void paint(Renderer& renderer) override;
    std::string describe() const override;

private:
    void loadFont();
    void relayout();

    std::string m_text;
    // The drawing of the last frame painted, its lines broken again only
    // when the text, line height or width changed.
    TextDraw m_drawing;
    std::string m_drawnText;
    float m_drawnAdvance = -1, m_drawnWidth = -1;
    std::string m_fntFile;
    float m_width = 0;
    TextHAlignment m_alignment = TextHAlignment::Left;
    float m_lineHeight = kFallbackLineHeight;
    size_t m_lineCount = 0;
    bool m_placeholder = false;
};

}  // namespace eng
