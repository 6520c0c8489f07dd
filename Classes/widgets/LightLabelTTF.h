#pragma once
// A glowing text: two labels of the same text stacked at the node's centre, the upper one meant to
// be drawn with additive blending. The engine's text labels have no blend function of their own, so
// the glow itself is not drawn here; size, colour, opacity and text behave as they would.
#include <string>

#include "base/Create.h"
#include "scene/Node.h"
#include "text/TextLabel.h"

class LightLabelTTF : public eng::Node {
public:
    [[nodiscard]] static LightLabelTTF* create(const std::string& text, const std::string& fontName,
                                               float fontSize);
    [[nodiscard]] virtual bool initWithString(const std::string& text, const std::string& fontName,
                                              float fontSize);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setHorizontalAlignment(eng::TextHAlignment alignment);
    void setColor(const eng::Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;
    // The upper label's size.
    const eng::Size& getLabelSize() const { return m_upper->getContentSize(); }
    eng::TextLabel* getLower() const { return m_lower.get(); }
    eng::TextLabel* getUpper() const { return m_upper.get(); }

protected:
    friend class eng::Creation;
    LightLabelTTF() = default;

private:
    void centre();

    std::string m_text;
    eng::RefPtr<eng::TextLabel> m_lower;  // children
    eng::RefPtr<eng::TextLabel> m_upper;
};
