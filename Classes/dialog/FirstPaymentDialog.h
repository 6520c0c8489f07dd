#pragma once
// The one first-purchase deal still open: the offer picture is the buy button, with the tier's
// total, former amount and price on it. There is no dialog when no first purchase is open.
#include <string>
#include <vector>

#include "base/Create.h"
#include "dialog/PurchaseDialog.h"

class FirstPaymentDialog : public PurchaseDialog {
public:
    // Null when every first purchase is bought.
    [[nodiscard]] static FirstPaymentDialog* create();
    [[nodiscard]] bool init() override;

    // Logs the slots, picks one open slot at random, keeps its product id; -1 when none is open.
    int randomPayInfo(const std::vector<std::string>& slots);

    void buyAction(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

    const std::string& getProductId() const { return m_productId; }

private:
    friend class eng::Creation;
    FirstPaymentDialog();

    std::string m_productId;
};
