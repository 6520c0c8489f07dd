/*
 * Applies a stored anchor point to the target in a single update, ignoring the progress value and
 * doing nothing without a target.
 */
#include "widgets/SetAnchorPointAction.h"

#include "scene/Node.h"

SetAnchorPointAction* SetAnchorPointAction::create(const eng::Vec2& anchor) {
    auto* action = new SetAnchorPointAction();
    action->m_anchor = anchor;
    action->autorelease();
    return action;
}

SetAnchorPointAction* SetAnchorPointAction::clone() const {
    return create(m_anchor);
}

void SetAnchorPointAction::update(float) {
    if (m_target) m_target->setAnchorPoint(m_anchor);
}
