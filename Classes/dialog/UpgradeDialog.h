#pragma once
// A newer app version exists. The optional form closes on "later" (or its close button) and runs
// the callback; both forms' "yes" closes and opens the update page. The forced form has only "yes".
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class UpgradeDialog : public NoticeDialog {
public:
    [[nodiscard]] static UpgradeDialog* create(eng::CallFunc* callback);
    [[nodiscard]] static UpgradeDialog* createForce();

    void upgradeAction(eng::Ref* sender);
    void laterAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    UpgradeDialog() = default;
    [[nodiscard]] bool initOptional(eng::CallFunc* callback);
    [[nodiscard]] bool initForced();

    eng::RefPtr<eng::CallFunc> m_laterCallback;
};
