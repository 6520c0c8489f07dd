#pragma once
// One engine colour (four bytes, red, green, blue and alpha) in a reference-counted object, so that it can
// travel where an engine object is expected (notification objects, value lists).
#include "base/Geometry.h"
#include "base/Ref.h"

class ZQColor4B : public eng::Ref {
public:
    // In the current release pool.
    static ZQColor4B* create(const eng::Color4B& color);
    const eng::Color4B& getColor() const { return m_color; }

private:
    explicit ZQColor4B(const eng::Color4B& color) : m_color(color) {}
    eng::Color4B m_color;
};
