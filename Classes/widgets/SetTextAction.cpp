/*
 * Keeps its own copy of a text, stored by init during creation, and writes it to a text label in a
 * single update.
 */
#include "widgets/SetTextAction.h"

#include "base/Create.h"
#include "text/TextLabel.h"

SetTextAction* SetTextAction::create(const std::string& text) {
    return eng::create<SetTextAction>(text);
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
