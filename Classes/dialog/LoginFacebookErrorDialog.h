#pragma once
// A Facebook login failed: try Facebook again or play as a guest. Each button closes the dialog,
// then runs its callback.
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class LoginFacebookErrorDialog : public NoticeDialog {
public:
    [[nodiscard]] static LoginFacebookErrorDialog* create(eng::CallFunc* retryCallback,
                                                          eng::CallFunc* guestCallback);

    void okAction(eng::Ref* sender);
    void feedbackAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    LoginFacebookErrorDialog() = default;
    [[nodiscard]] bool initWithCallbacks(eng::CallFunc* retryCallback, eng::CallFunc* guestCallback);

    eng::RefPtr<eng::CallFunc> m_retryCallback;
    eng::RefPtr<eng::CallFunc> m_guestCallback;
};
