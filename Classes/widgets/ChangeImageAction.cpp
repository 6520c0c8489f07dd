#include "widgets/ChangeImageAction.h"

#include "art/Sprite.h"

ChangeImageAction* ChangeImageAction::create(const std::string& name, bool isFrame) {
    auto* action = new ChangeImageAction();
    if (!action->init(name, isFrame)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ChangeImageAction::init(const std::string& name, bool isFrame) {
    m_name = name;
    m_isFrame = isFrame;
    return true;
}

ChangeImageAction* ChangeImageAction::clone() const {
    return create(m_name, m_isFrame);
}

void ChangeImageAction::update(float) {
    auto* sprite = dynamic_cast<eng::Sprite*>(m_target);
    if (!sprite) return;
    // A picture that is missing shows as a placeholder, so the change itself cannot fail.
    if (m_isFrame) {
        static_cast<void>(sprite->initWithSpriteFrameName(m_name));
    } else {
        static_cast<void>(sprite->initWithFile(m_name));
    }
}
