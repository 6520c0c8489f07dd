/*
 * Moves a node's orbit camera in a straight line: create() stores three start values with their
 * changes, and update() computes and sets the camera for each t.
 */
#include "scene/actions/OrbitCamera.h"

#include "scene/Node.h"

namespace eng {

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera();
    a->initWithDuration(duration);
    a->m_radius = radius;
    a->m_deltaRadius = deltaRadius;
    a->m_angleZ = angleZ;
    a->m_deltaAngleZ = deltaAngleZ;
    a->m_angleX = angleX;
    a->m_deltaAngleX = deltaAngleX;
    a->autorelease();
    return a;
}

OrbitCamera* OrbitCamera::clone() const {
    return create(m_duration, m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX);
}

// Computed from t alone, so no rounding builds up between calls: angleZ 90 with a change of -90
// gives 45 at t = 0.5 and 0 at t = 1.
void OrbitCamera::update(float t) {
    if (!m_target) return;
    Node::Camera camera;
    camera.radius = m_radius + m_deltaRadius * t;
    camera.angleZ = m_angleZ + m_deltaAngleZ * t;
    camera.angleX = m_angleX + m_deltaAngleX * t;
    m_target->setCamera(camera);
}

}  // namespace eng
