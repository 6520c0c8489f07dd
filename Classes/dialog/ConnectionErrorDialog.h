#pragma once
// A request to the game's servers failed: OK closes and starts the caller's action (or nothing);
// feedback closes and opens the Java side's feedback screen.
#include "dialog/NoticeDialog.h"

class ConnectionErrorDialog : public NoticeDialog {
public:
    [[nodiscard]] static ConnectionErrorDialog* create(eng::CallFunc* callback);

    void okAction(eng::Ref* sender);
    void feedbackAction(eng::Ref* sender);

private:
    ConnectionErrorDialog() = default;
    [[nodiscard]] bool initWithCallback(eng::CallFunc* callback);

    eng::RefPtr<eng::CallFunc> m_callback;
};
