#pragma once
// The happy hour's store: up to three offer cards that rise into view one after the other, each
// with a burst of coins and gems, and buy their offer.
#include "base/Create.h"
#include "dialog/PurchaseDialog.h"

class HappyTimeDialog : public PurchaseDialog {
public:
    static constexpr int kCards = 3;

    [[nodiscard]] static HappyTimeDialog* create();
    [[nodiscard]] bool init() override;

    void dialogDidAppear() override;
    void showSmallBtn();
    void showMiddleBtn();
    void showBigBtn();

    void buyAction(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

    // Card k, or null when the list has no offer k.
    ZQButton* getCard(int k) const { return k >= 0 && k < kCards ? m_cards[k] : nullptr; }

private:
    friend class eng::Creation;
    HappyTimeDialog();
    void createCard(int k);
    void showCard(int k);

    ZQButton* m_cards[kCards] = {nullptr, nullptr, nullptr};  // children of the clipping node
};
