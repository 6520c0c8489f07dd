/*
 * Lays out the two forms of the dialog, a notice with one button and a question with two, on the
 * same plain background. Each create forwards its arguments to the init of its form, which stores
 * the callbacks and then places texts and buttons relative to the background's size. A tap comes
 * back to the action of its button, which runs the stored callback before the dialog starts to
 * close.
 */
#include "dialog/ConfirmDialog.h"

#include "base/Create.h"

ConfirmDialog* ConfirmDialog::create(const std::string& title, const std::string& message,
                                     const std::string& buttonImage, eng::CallFunc* callback) {
    return eng::createWith<ConfirmDialog>(&ConfirmDialog::initNotice, title, message, buttonImage, callback);
}

ConfirmDialog* ConfirmDialog::create(const std::string& title, const std::string& message,
                                     const std::string& leftImage, const std::string& rightImage,
                                     eng::CallFunc* leftCallback, eng::CallFunc* rightCallback) {
    return eng::createWith<ConfirmDialog>(&ConfirmDialog::initQuestion, title, message, leftImage, rightImage,
                                          leftCallback, rightCallback);
}

bool ConfirmDialog::initNotice(const std::string& title, const std::string& message,
                               const std::string& buttonImage, eng::CallFunc* callback) {
    if (!Dialog::init()) return false;
    // Stored in a counted reference, as the tap that needs the callback may come many frames after
    // creation.
    m_centerCallback = callback;
    eng::Sprite* bg = addBackground(kPlainBackground);
    addText(bg, title, 50, eng::Vec2(bw() / 2, bh() / 2 + 150));
    addText(bg, message, 40, eng::Vec2(bw() / 2, bh() / 2 + 30));
    addButton(bg, buttonImage.c_str(), eng::Vec2(bw() / 2, 100), &ConfirmDialog::centerAction);
    return true;
}

bool ConfirmDialog::initQuestion(const std::string& title, const std::string& message,
                                 const std::string& leftImage, const std::string& rightImage,
                                 eng::CallFunc* leftCallback, eng::CallFunc* rightCallback) {
    if (!Dialog::init()) return false;
    m_leftCallback = leftCallback;
    m_rightCallback = rightCallback;
    eng::Sprite* bg = addBackground(kPlainBackground);
    addText(bg, title, 50, eng::Vec2(bw() / 2, bh() / 2 + 150));
    // The question's message gets a box as large as the background, so a long text wraps inside it
    // and stays centred; its size is 30 where the notice uses 40.
    eng::TextLabel* text = eng::TextLabel::create(message, kFont, 30, eng::Size(bw(), bh()),
                                                  eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    text->setPosition(eng::Vec2(bw() / 2, bh() / 2 + 30));
    bg->addChild(text);
    // The buttons stand 125 to each side of the middle, so their centres are 250 apart.
    addButton(bg, leftImage.c_str(), eng::Vec2(bw() / 2 - 125, 100), &ConfirmDialog::leftAction);
    addButton(bg, rightImage.c_str(), eng::Vec2(bw() / 2 + 125, 100), &ConfirmDialog::rightAction);
    return true;
}

void ConfirmDialog::centerAction(eng::Ref*) {
    // The callback comes first: it still finds the dialog in place, before dismiss disables it and
    // tells the listener that it is going.
    run(m_centerCallback);
    dismiss();
}

void ConfirmDialog::leftAction(eng::Ref*) {
    run(m_leftCallback);
    dismiss();
}

void ConfirmDialog::rightAction(eng::Ref*) {
    run(m_rightCallback);
    dismiss();
}
