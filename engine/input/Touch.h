/*
 * Keeps three positions per touch, so a caller can read the last step through getDelta and still
 * compare with where the touch began.
 */
#pragma once
#include "base/Geometry.h"
#include "base/Ref.h"

namespace eng {

// One finger on the window, in window coordinates (origin lower left).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    // The old location is saved before it is overwritten: moving from (10, 5) to (13, 9) makes
    // getDelta give (3, 4).
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int m_id;
    Vec2 m_location, m_previous, m_start;
};

}  // namespace eng
