/*
 * A scene node that keeps shapes by value and replays them whenever it is painted. The draw calls
 * only append, so a caller that redraws a changing figure calls clear() first or the old shapes
 * remain.
 */
#pragma once
// Lines, dots and polygons drawn by the game; kept as lists, not rendered.
#include <vector>

#include "scene/Node.h"

namespace eng {

class LineNode : public Node {
public:
    struct Segment {
        Vec2 from, to;
        float radius;
        Color4F color;
    };
    struct Dot {
        Vec2 position;
        float radius;
        Color4F color;
    };
    struct Polygon {
        // The polygon owns its copy of the points, so the caller may reuse or free its vector
        // after drawPolygon().
        std::vector<Vec2> vertices;
        Color4F fill;
        float borderWidth;
        Color4F border;
    };

    [[nodiscard]] static LineNode* create();
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void clear();
    // This refers to the live list, so a later drawSegment() or clear() changes it and can
    // invalidate iterators into it.
    const std::vector<Segment>& segments() const { return m_segments; }
    const std::vector<Dot>& dots() const { return m_dots; }
    const std::vector<Polygon>& polygons() const { return m_polygons; }
    void setBlendFunc(const BlendFunc& f) { m_blend = f; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void paint(Renderer& renderer) override;
    // Its shapes go anywhere in its space.
    bool paintBounds(Rect&) const override { return false; }

private:
    std::vector<Segment> m_segments;
    std::vector<Dot> m_dots;
    std::vector<Polygon> m_polygons;
    BlendFunc m_blend;
};

}  // namespace eng
