#pragma once
// The server is in maintenance: an optional countdown of the seconds left (it stops at one second
// and stays) and an OK that ends the game.
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class MaintenanceDialog : public NoticeDialog {
public:
    [[nodiscard]] static MaintenanceDialog* create(int seconds);

    void centerAction(eng::Ref* sender);
    eng::TextLabel* getCountdownLabel() const { return m_countdown.get(); }

private:
    friend class eng::Creation;
    MaintenanceDialog() = default;
    [[nodiscard]] bool initWithSeconds(int seconds);
    void updateTime(float dt);

    eng::RefPtr<eng::TextLabel> m_countdown;  // a child of the background; absent without a countdown
    int m_seconds = 0;
};
