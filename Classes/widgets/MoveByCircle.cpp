/*
 * Animates a node's position and scale together from the progress t that update receives. The
 * first update with a target records the start geometry, and every update computes its result from
 * that record and t alone, so rounding does not build up. clone passes on only the duration and
 * the centre, so a copy takes its own start.
 */
#include "widgets/MoveByCircle.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

MoveByCircle* MoveByCircle::create(float duration, const eng::Vec2& centre) {
    auto* action = new MoveByCircle();
    action->initWithDuration(duration);
    action->m_centre = centre;
    action->autorelease();
    return action;
}

MoveByCircle* MoveByCircle::clone() const {
    return create(m_duration, m_centre);
}

void MoveByCircle::update(float t) {
    if (!m_target) return;
    if (m_firstStep) {
        m_firstStep = false;
        m_start = m_target->getPosition();
        const double dx = static_cast<double>(m_start.x) - m_centre.x;
        const double dy = static_cast<double>(m_start.y) - m_centre.y;
        m_radius = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        m_startScale = m_target->getScale();
        // The start angle about the centre; nearly level or upright starts take the exact axis.
        if (std::trunc(dy) == 0) {
            m_angle = m_start.x > m_centre.x ? 0 : kPi;
        } else if (std::trunc(dx) == 0) {
            m_angle = m_start.y > m_centre.y ? kPi / 2 : 3 * kPi / 2;
        } else {
            // Both offsets are at least one point here, so the division is defined. atan covers
            // only -90 to 90 degrees, hence the half turn added for dx < 0: dx -10, dy 10 gives
            // -45, then 135.
            const double slope = std::atan(dy / dx);
            if (dx < 0 && dy > 0) eng::log("angle > 90 %d", static_cast<int>(slope * 180 / kPi));
            m_angle = dx < 0 ? slope + kPi : slope;
        }
    }
    const double turned = static_cast<float>(m_angle + 2 * kPi * t);
    const double theta = -turned - kPi;
    const double shrink = 1.0 - t;
    m_target->setPosition(eng::Vec2(static_cast<float>(m_centre.x + std::cos(theta) * m_radius * shrink),
                                    static_cast<float>(m_centre.y + std::sin(theta) * m_radius * shrink)));
    m_target->setScale(static_cast<float>(m_startScale * shrink));
}
