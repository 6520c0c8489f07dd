#pragma once
// When reached in a sequence: the target's anchor point (fractions of its size) changes.
#include "base/Geometry.h"
#include "scene/Action.h"

class SetAnchorPointAction : public eng::ActionInstant {
public:
    static SetAnchorPointAction* create(const eng::Vec2& anchor);

    SetAnchorPointAction* clone() const override;
    void update(float t) override;

private:
    SetAnchorPointAction() = default;

    eng::Vec2 m_anchor;
};
