/*
 * Applies a stored colour in a single update, using a dynamic cast to pick out text labels and
 * ignoring the progress value.
 */
#include "widgets/SetColorAction.h"

#include "text/TextLabel.h"

SetColorAction* SetColorAction::create(const eng::Color3B& color) {
    auto* action = new SetColorAction();
    action->m_color = color;
    action->autorelease();
    return action;
}

SetColorAction* SetColorAction::clone() const {
    return create(m_color);
}

void SetColorAction::update(float) {
    if (auto* label = dynamic_cast<eng::TextLabel*>(m_target)) label->setColor(m_color);
}
