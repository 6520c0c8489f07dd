#pragma once
// The double-up game's offer after a lost turn: pay gems to play the turn again, or go back to the
// machine. "Try again" runs the retry callback and leaves the closing to it (the game closes the
// dialog only when the gems cover the price); "next" runs the next callback and closes. The gem
// balance beside the buy button follows every purchase while the dialog exists.
#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/NoticeDialog.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

class ContinueDoubleDialog : public NoticeDialog {
public:
    using NoticeDialog::init;

    // Callbacks are engine call actions, kept until the dialog goes; null for none.
    [[nodiscard]] static ContinueDoubleDialog* create(int cost, eng::CallFunc* retry, eng::CallFunc* next);
    ~ContinueDoubleDialog() override;

    [[nodiscard]] virtual bool init(int cost, eng::CallFunc* retry, eng::CallFunc* next);
    // Leaving also closes both buttons, so a late tap cannot retry or leave twice.
    void dialogWillDisappear() override;

    void nextAction(eng::Ref* sender);
    void tryAgainAction(eng::Ref* sender);
    void buyAction(eng::Ref* sender);

    ZQButton* getNextButton() const { return m_nextButton.get(); }
    ZQButton* getTryAgainButton() const { return m_tryAgainButton.get(); }
    ZQButton* getBuyButton() const { return m_buyButton.get(); }
    eng::TextLabel* getGemLabel() const { return m_gemLabel.get(); }

protected:
    friend class eng::Creation;
    ContinueDoubleDialog() = default;

private:
    void onPayment(eng::Ref* object);
    void showGems();

    eng::RefPtr<eng::CallFunc> m_retry;
    eng::RefPtr<eng::CallFunc> m_next;
    eng::RefPtr<ZQButton> m_nextButton;
    eng::RefPtr<ZQButton> m_tryAgainButton;
    eng::RefPtr<ZQButton> m_buyButton;
    eng::RefPtr<eng::TextLabel> m_gemLabel;
};
