#include "widgets/SetTextAction.h"

#include "text/TextLabel.h"

SetTextAction* SetTextAction::create(const std::string& text) {
    auto* action = new SetTextAction();
    if (!action->init(text)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SetTextAction::init(const std::string& text) {
    m_text = text;
    return true;
}

SetTextAction* SetTextAction::clone() const {
    return create(m_text);
}

void SetTextAction::update(float) {
    if (auto* label = dynamic_cast<eng::TextLabel*>(m_target)) label->setString(m_text);
}
