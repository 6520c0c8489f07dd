#pragma once
// What the buying dialogs (the coin store, the first-purchase and happy-hour offers, the paid
// advert) share: one purchase at a time through the Java side. An accepted tap waits 0.02 s, then
// sets the app-wide `isBuying`, observes "PAYMENT" and "PAYMENT_FAILED" and calls
// PlatformAPI::buyItem. The result comes back on the notifier: a purchase ("PAYMENT" carrying the
// natives' ZQPayData; a "PAYMENT" without one is someone else's) closes the dialog, a failure leaves
// it open for another try. Leaving the stage stops the observing, so a result that
// comes after the dialog went reaches nobody (the natives clear `isBuying` all the same).
//
// From the accepted tap until the purchase has gone out, further taps are refused too: `isBuying`
// is only set 0.02 s later, and a second tap in between would send a second purchase.
#include <string>

#include "base/Ref.h"
#include "dialog/NoticeDialog.h"
#include "scene/actions/InstantActions.h"

class PurchaseDialog : public NoticeDialog {
public:
    // How one dialog's flow differs from the others'.
    struct Flow {
        // Plays the click before the guards, so a refused tap still clicks.
        bool clickBeforeGuards = false;
        // Logged before "payId = %s" as the purchase goes out, and after it.
        const char* logBeforeBuy = nullptr;
        const char* logAfterBuy = nullptr;
        // Logged on a purchase (after the dismiss) and on a failure.
        const char* logOnSuccess = nullptr;
        const char* logOnFailure = nullptr;
        // On a purchase: stop observing before the dismiss rather than after it.
        bool unobserveBeforeDismiss = false;
    };

    static constexpr float kBuyDelaySeconds = 0.02f;

    ~PurchaseDialog() override;
    void onExit() override;

    // Runs on every accepted buy tap, after the click (the store's).
    void setBuyCallBack(eng::CallFunc* callback) { m_buyCallback = callback; }

    void delayBuy(const std::string& productId);
    void onPaymentSucceed(eng::Ref* payload);
    void onPaymentFailed(eng::Ref* payload);

    // The bonus as a whole percentage of the coins, cut towards zero; 0 when there are no coins,
    // and held within int.
    static int bonusPercent(int coins, int bonus);

    bool isBought() const { return m_bought; }
    // An accepted tap whose purchase has not gone out yet.
    bool isBuyPending() const { return m_buyPending; }

protected:
    explicit PurchaseDialog(const Flow& flow) : m_flow(flow) {}

    // The guards and the click of a buy tap; true when the tap is taken, and then `buy` goes on.
    bool acceptBuyTap();
    // Sends `productId` after the short delay.
    void buy(const std::string& productId);
    void stopObserving();

private:
    Flow m_flow;
    eng::RefPtr<eng::CallFunc> m_buyCallback;
    bool m_bought = false;
    bool m_buyPending = false;
};
