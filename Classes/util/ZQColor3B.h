#pragma once
// One engine colour (three bytes, red, green and blue) in a reference-counted object, so that it can
// travel where an engine object is expected (notification objects, value lists).
#include "base/Geometry.h"
#include "base/Ref.h"

class ZQColor3B : public eng::Ref {
public:
    // In the current release pool.
    static ZQColor3B* create(const eng::Color3B& color);
    const eng::Color3B& getColor() const { return m_color; }

private:
    explicit ZQColor3B(const eng::Color3B& color) : m_color(color) {}
    eng::Color3B m_color;
};
