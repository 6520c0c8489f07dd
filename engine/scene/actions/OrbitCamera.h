#pragma once
// The 3D card turn: the node's orbit-camera state goes from (radius, angleZ,
// angleX) to (radius + deltaRadius, angleZ + deltaAngleZ, angleX + deltaAngleX)
// over the duration, starting from the given values whatever the node held
// before. The state is recorded on the node (Node::setCamera); this headless
// engine draws nothing from it. Angles in degrees.
#include "scene/Action.h"

namespace eng {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    OrbitCamera* clone() const override;
    void update(float t) override;

private:
    float m_radius = 1, m_deltaRadius = 0;
    float m_angleZ = 0, m_deltaAngleZ = 0;
    float m_angleX = 0, m_deltaAngleX = 0;
};

}  // namespace eng
