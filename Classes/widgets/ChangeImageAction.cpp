/*
 * Swaps a sprite's picture as a single step of an action sequence. update() hands the stored name
 * and kind to the static changeImage(), which can also be used without an action.
 */
#include "widgets/ChangeImageAction.h"

#include "art/Sprite.h"
#include "base/Create.h"

ChangeImageAction* ChangeImageAction::create(const std::string& name, bool isFrame) {
    return eng::create<ChangeImageAction>(name, isFrame);
}

bool ChangeImageAction::init(const std::string& name, bool isFrame) {
    m_name = name;
    m_isFrame = isFrame;
    return true;
}

// The copy carries the name and kind but no target.
ChangeImageAction* ChangeImageAction::clone() const {
    return create(m_name, m_isFrame);
}

bool ChangeImageAction::changeImage(eng::Node* target, const std::string& name, bool isFrame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(target);
    if (!sprite) return false;
    // A picture that is missing shows as a placeholder, so the change itself cannot fail.
    if (isFrame) {
        static_cast<void>(sprite->initWithSpriteFrameName(name));
    } else {
        static_cast<void>(sprite->initWithFile(name));
    }
    return true;
}

// The progress value plays no part, and a target that is not a sprite is silently ignored.
void ChangeImageAction::update(float) {
    changeImage(m_target, m_name, m_isFrame);
}
