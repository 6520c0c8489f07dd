#pragma once
// A request to the game's servers failed: OK closes and starts the caller's action (or nothing);
// feedback closes and opens the Java side's feedback screen, then starts the feedback action when
// the caller gave one (a caller that waits for a retry asks for it either way).
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class ConnectionErrorDialog : public NoticeDialog {
public:
    [[nodiscard]] static ConnectionErrorDialog* create(eng::CallFunc* callback);

    // Run after the feedback screen opens; null for none.
    void setFeedbackCallback(eng::CallFunc* callback) { m_feedbackCallback = callback; }

    void okAction(eng::Ref* sender);
    void feedbackAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    ConnectionErrorDialog() = default;
    [[nodiscard]] bool initWithCallback(eng::CallFunc* callback);

    eng::RefPtr<eng::CallFunc> m_callback;
    eng::RefPtr<eng::CallFunc> m_feedbackCallback;
};
