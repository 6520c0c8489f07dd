#pragma once
// The free-coins providers of the login answer, one row each for the ones with an offer wall to
// show; the row of "FYBER" opens the sponsor's offer wall.
#include "base/Create.h"
#include "dialog/NoticeDialog.h"

class EarnFreeDialog : public NoticeDialog {
public:
    [[nodiscard]] static EarnFreeDialog* create();
    [[nodiscard]] bool init() override;

    void btnAction(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    EarnFreeDialog() = default;
};
