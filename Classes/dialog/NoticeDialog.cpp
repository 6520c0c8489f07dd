/*
 * Creates the background and texts for the derived dialogs, adding each to its parent before
 * returning a plain pointer to it.
 */
#include "dialog/NoticeDialog.h"

eng::Sprite* NoticeDialog::addBackground(const char* file) {
    m_background = eng::Sprite::create(file);
    m_background->setPosition(eng::Vec2(480, 320));
    getContentLayer()->addChild(m_background.get());
    return m_background.get();
}

// Returns 0 until addBackground has run, so a layout based on bw() and bh() has to add the
// background first.
float NoticeDialog::bw() const {
    return m_background ? m_background->getContentSize().width : 0;
}

float NoticeDialog::bh() const {
    return m_background ? m_background->getContentSize().height : 0;
}

eng::TextLabel* NoticeDialog::addText(eng::Node* parent, const std::string& text, float size,
                                      const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, size);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

void NoticeDialog::run(const eng::RefPtr<eng::CallFunc>& callback) {
    if (callback) callback->execute();
}
