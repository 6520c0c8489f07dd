/*
 * Puts a message and two buttons over the shared error background and keeps both callbacks, so
 * that each button can dismiss the dialog and then run its own.
 */
#include "dialog/LoginFacebookErrorDialog.h"

#include "base/Create.h"

LoginFacebookErrorDialog* LoginFacebookErrorDialog::create(eng::CallFunc* retryCallback,
                                                           eng::CallFunc* guestCallback) {
    return eng::createWith<LoginFacebookErrorDialog>(&LoginFacebookErrorDialog::initWithCallbacks,
                                                     retryCallback, guestCallback);
}

bool LoginFacebookErrorDialog::initWithCallbacks(eng::CallFunc* retryCallback, eng::CallFunc* guestCallback) {
    if (!Dialog::init()) return false;
    m_retryCallback = retryCallback;
    m_guestCallback = guestCallback;
    eng::Node* content = getContentLayer();
    addBackground(kErrorBackground);
    addText(content,
            "Fail to connect Facebook.\nYou may try again or just use \nthe guest account to play the game.",
            40, eng::Vec2(480, 320));
    // The buttons sit on the content, not on the background, so these are content coordinates: 350
    // and 610 are each 130 from the middle at 480.
    addButton(content, "ui/dialog/facebook_btn.png", eng::Vec2(350, 180),
              &LoginFacebookErrorDialog::okAction);
    addButton(content, "ui/dialog/guest_btn.png", eng::Vec2(610, 180),
              &LoginFacebookErrorDialog::feedbackAction);
    return true;
}

void LoginFacebookErrorDialog::okAction(eng::Ref*) {
    dismiss();
    // With a null callback the button still closes the dialog and nothing else happens.
    run(m_retryCallback);
}

void LoginFacebookErrorDialog::feedbackAction(eng::Ref*) {
    dismiss();
    run(m_guestCallback);
}
