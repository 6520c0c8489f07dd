#include "widgets/ChangeImageAction.h"

#include "art/Sprite.h"

ChangeImageAction* ChangeImageAction::create(const std::string& name, bool isFrame) {
    auto* action = new ChangeImageAction();
    action->init(name, isFrame);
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
    if (m_isFrame) {
        sprite->initWithSpriteFrameName(m_name);
    } else {
        sprite->initWithFile(m_name);
    }
}
