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

bool ChangeImageAction::changeImage(eng::Node* target, const std::string& name, bool isFrame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(target);
    if (!sprite) return false;
    if (isFrame) {
        sprite->initWithSpriteFrameName(name);
    } else {
        sprite->initWithFile(name);
    }
    return true;
}

void ChangeImageAction::update(float) {
    changeImage(m_target, m_name, m_isFrame);
}
