/*
 * Shapes queue up in three lists, one per kind, and stay there from paint to paint until clear()
 * empties them.
 */
#include "ui/LineNode.h"

#include "base/Create.h"
#include "render/Renderer.h"

namespace eng {

LineNode* LineNode::create() {
    return eng::create<LineNode>();
}

void LineNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    m_segments.push_back({from, to, radius, color});
}

void LineNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    m_dots.push_back({position, radius, color});
}

void LineNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    m_polygons.push_back({vertices, fill, borderWidth, border});
}

void LineNode::clear() {
    m_segments.clear();
    m_dots.clear();
    m_polygons.clear();
}

void LineNode::paint(Renderer& renderer) {
    // Order is kept only within a list: polygons go to the renderer first, then segments, then
    // dots, so a dot added before a polygon is still sent after it.
    for (const Polygon& p : m_polygons) renderer.drawPolygon(p.vertices, p.fill, p.borderWidth, p.border);
    for (const Segment& s : m_segments) renderer.drawSegment(s.from, s.to, s.radius, s.color);
    for (const Dot& d : m_dots) renderer.drawDot(d.position, d.radius, d.color);
}

}  // namespace eng
