/*
 * Swaps a sprite's picture through ChangeImageAction, retrying on each update until the change
 * succeeds and ignoring the updates after that; a clone starts with its own unset flag.
 */
#include "classic_slots/celebrations/ChangeImageAnim.h"

#include "widgets/ChangeImageAction.h"

ChangeImageAnim* ChangeImageAnim::create(const std::string& name, bool isFrame) {
    auto* action = new ChangeImageAnim();
    action->initWithDuration(0);
    action->m_isFrame = isFrame;
    action->m_name = name;
    action->autorelease();
    return action;
}

ChangeImageAnim* ChangeImageAnim::clone() const {
    return create(m_name, m_isFrame);
}

void ChangeImageAnim::update(float) {
    if (m_done) return;
    if (ChangeImageAction::changeImage(m_target, m_name, m_isFrame)) m_done = true;
}
