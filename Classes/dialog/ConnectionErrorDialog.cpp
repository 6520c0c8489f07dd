/*
 * Builds the notice for an unreachable server and answers its two buttons. Both answers start
 * closing the dialog before they run the caller's callback, so the callback finds it already on
 * its way out.
 */
#include "dialog/ConnectionErrorDialog.h"

#include "base/Create.h"
#include "platform/PlatformAPI.h"

ConnectionErrorDialog* ConnectionErrorDialog::create(eng::CallFunc* callback) {
    return eng::createWith<ConnectionErrorDialog>(&ConnectionErrorDialog::initWithCallback, callback);
}

bool ConnectionErrorDialog::initWithCallback(eng::CallFunc* callback) {
    if (!Dialog::init()) return false;
    m_callback = callback;
    eng::Node* content = getContentLayer();
    addBackground(kErrorBackground);
    addText(content, "Unable to reach game server.\nplease check your network\nand try again.", 40,
            eng::Vec2(480, 340));
    addButton(content, "ui/dialog/error/ok_btn.png", eng::Vec2(350, 230), &ConnectionErrorDialog::okAction);
    addButton(content, "ui/dialog/error/feedback_btn.png", eng::Vec2(610, 230),
              &ConnectionErrorDialog::feedbackAction);
    return true;
}

void ConnectionErrorDialog::okAction(eng::Ref*) {
    dismiss();
    run(m_callback);
}

void ConnectionErrorDialog::feedbackAction(eng::Ref*) {
    dismiss();
    PlatformAPI::feedback();
    // This is the separate feedback callback, null until the caller sets it; the one given to
    // create belongs to OK.
    run(m_feedbackCallback);
}
