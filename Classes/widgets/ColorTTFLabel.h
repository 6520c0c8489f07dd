#pragma once
// One line of text made of pieces, each in its own colour, laid left to right on the row's bottom
// edge; the row is anchored at its centre.
#include <string>

#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Value.h"
#include "scene/Node.h"

class ColorTTFLabel : public eng::Node {
public:
    [[nodiscard]] static ColorTTFLabel* create(const std::string& fontName, float fontSize);
    using eng::Node::init;
    [[nodiscard]] virtual bool init(const std::string& fontName, float fontSize);

    void appendString(const std::string& text, const eng::Color3B& color);
    // One piece per dictionary: its "content" text in its "color" (a ZQColor3B), white without one.
    // Appends to what is there.
    void setString(eng::Array* pieces);
    // Removes every piece; the size stays as it was.
    void resetString();
    float getRunningWidth() const { return m_width; }

private:
    friend class eng::Creation;
    ColorTTFLabel() = default;

    std::string m_fontName;
    float m_fontSize = 0;
    float m_width = 0;
};
