#pragma once
// Asks the player to review the game: "yes" records the answer in the stored settings and opens
// the store's rating page; "later" and the close button store nothing, so the prompt can come again.
#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/NoticeDialog.h"

enum RateDialogType { RateDialogNormal = 0, RateDialogUpdate = 1 };

class RateDialog : public NoticeDialog {
public:
    using NoticeDialog::init;
    [[nodiscard]] static RateDialog* create(RateDialogType kind);

    // Run once the dialog has gone, whichever way it was closed.
    void setCallBack(eng::CallFunc* callback) { m_callback = callback; }

    void rateAction(eng::Ref* sender);
    void laterAction(eng::Ref* sender);
    void dialogDidDisappear() override;

    RateDialogType getKind() const { return m_kind; }

private:
    friend class eng::Creation;
    RateDialog() = default;
    [[nodiscard]] bool init(RateDialogType kind);

    RateDialogType m_kind = RateDialogNormal;
    eng::RefPtr<eng::CallFunc> m_callback;
};
