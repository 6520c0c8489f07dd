#pragma once
// Spirals its node once clockwise about a centre into that centre over the duration, the radius and
// the scale shrinking linearly to 0. The start position, radius and scale are taken at the first step.
#include "base/Geometry.h"
#include "scene/Action.h"

class MoveByCircle : public eng::ActionInterval {
public:
    [[nodiscard]] static MoveByCircle* create(float duration, const eng::Vec2& centre);

    MoveByCircle* clone() const override;
    void update(float t) override;

private:
    MoveByCircle() = default;

    eng::Vec2 m_centre;
    eng::Vec2 m_start;
    float m_radius = 0;
    float m_startScale = 1;
    bool m_firstStep = true;
    double m_angle = 0;
};
