#pragma once
// One engine colour (four floats, red, green, blue and alpha) in a reference-counted object, so that it can
// travel where an engine object is expected (notification objects, value lists).
#include "base/Geometry.h"
#include "base/Ref.h"

class ZQColor4F : public eng::Ref {
public:
    // In the current release pool.
    static ZQColor4F* create(const eng::Color4F& color);
    const eng::Color4F& getColor() const { return m_color; }

private:
    explicit ZQColor4F(const eng::Color4F& color) : m_color(color) {}
    eng::Color4F m_color;
};
