/*
 * Paints a sprite through a clip that depends on the percentage: a rectangle for a bar, a
 * pie-shaped polygon for a radial sweep. The sprite is held by reference and painted directly
 * instead of being added as a child, so its size, opacity and colour are passed along by hand. The
 * clip is worked out on every paint, so setters only store values.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/Create.h"
#include "render/Renderer.h"

namespace eng {

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return eng::createWith<ProgressBar>(&ProgressBar::initWithSprite, sprite);
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    if (sprite == m_sprite.get()) return;
    m_sprite = sprite;
    // The bar takes the sprite's size, which shownRect() and paint() then measure against.
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percentage) {
    m_percentage = std::max(0.0f, std::min(100.0f, percentage));
}

Rect ProgressBar::shownRect() const {
    const Size& size = getContentSize();
    const float p = m_percentage / 100.0f;
    // Along each axis the shown part grows from the midpoint by rate x p of the
    // whole, while the part the rate leaves out is always shown.
    auto span = [&](float mid, float rate, float whole, float& start, float& length) {
        // With midpoint 0.5, rate 1, width 200 and 25 percent, shown is 0.25, so the span starts
        // at 75 and is 50 long. With rate 0 shown is 1 and the whole axis stays visible.
        const float shown = (1 - rate) + rate * p;
        float from = mid - mid * shown;
        start = from * whole;
        length = shown * whole;
    };
    Rect r;
    span(m_midpoint.x, std::max(0.0f, std::min(1.0f, m_barChangeRate.x)), size.width, r.origin.x,
         r.size.width);
    span(m_midpoint.y, std::max(0.0f, std::min(1.0f, m_barChangeRate.y)), size.height, r.origin.y,
         r.size.height);
    return r;
}

void ProgressBar::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    // Only the sprite held at this moment gets the value; it is not a child that would be reached
    // through the node tree.
    if (m_sprite) m_sprite->setOpacity(opacity);
}

void ProgressBar::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}

std::string ProgressBar::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %s %.1f%%", m_type == Type::Bar ? "bar" : "radial", m_percentage);
    return Node::describe() + buf;
}

bool ProgressBar::paintBounds(Rect& box) const {
    // The sprite is painted in the bar's own space, clipped to part of itself.
    const Size size = m_sprite ? m_sprite->getContentSize() : Size();
    box = Rect(0, 0, size.width, size.height);
    return true;
}

void ProgressBar::paint(Renderer& renderer) {
    // Leaving before any clip is pushed keeps pushes and the popClip() at the end paired.
    if (!m_sprite || m_percentage <= 0) return;
    const Size size = getContentSize();
    if (m_type == Type::Bar) {
        renderer.pushClipRect(shownRect());
    } else {
        // A pie from twelve o'clock, clockwise (counter-clockwise reversed),
        // around the midpoint, reaching past the corners.
        const Vec2 centre(size.width * m_midpoint.x, size.height * m_midpoint.y);
        // Width plus height is never less than the diagonal, so the rim reaches the corners from
        // any midpoint inside the sprite.
        const float radius = size.width + size.height;
        const float sweep = std::min(100.0f, m_percentage) / 100.0f * 2 * static_cast<float>(M_PI);
        std::vector<Vec2> pie{centre};
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            const float a = sweep * i / steps;
            const float x = std::sin(a) * radius * (m_reverse ? -1 : 1);
            // Sine for x and cosine for y make angle 0 point along positive y. At 25 percent the
            // last angle is a quarter turn, which puts the last point one radius to the right of
            // the centre, or to the left when reversed.
            pie.emplace_back(centre.x + x, centre.y + std::cos(a) * radius);
        }
        renderer.pushClipPolygon(pie);
    }
    m_sprite->paint(renderer);
    renderer.popClip();
}

}  // namespace eng
