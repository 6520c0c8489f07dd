/*
 * Carries one purchase from an accepted tap to its result. A derived dialog asks acceptBuyTap and
 * then calls buy, which after a short delay starts observing and hands the product to the
 * platform; the payment handlers finish it. Three flags refuse further taps in turn: m_buyPending
 * during the delay, the app-wide isBuying while the purchase runs, and m_bought after success.
 */
#include "dialog/PurchaseDialog.h"

#include <limits>

#include "base/Log.h"
#include "platform/PlatformAPI.h"
#include "platform/ZQPayData.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kPaid = "PAYMENT";
constexpr const char* kFailed = "PAYMENT_FAILED";
constexpr const char* kClick = "sound/click";

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

void logLine(const char* line) {
    if (line) eng::log("%s", line);
}

}  // namespace

PurchaseDialog::~PurchaseDialog() {
    // Covers a dialog destroyed without onExit, so the notifier keeps no pointer to it.
    stopObserving();
}

void PurchaseDialog::onExit() {
    NoticeDialog::onExit();
    stopObserving();
}

void PurchaseDialog::stopObserving() {
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->removeObserver(this, kPaid);
    notifier->removeObserver(this, kFailed);
}

int PurchaseDialog::bonusPercent(int coins, int bonus) {
    if (coins <= 0) return 0;
    // Working in double keeps the product from overflowing: 3 coins with a bonus of 2 give 66.67,
    // cut to 66. The limits are tested before the cast because converting an out-of-range double
    // to int is undefined.
    const double share = static_cast<double>(bonus) / coins * 100.0;
    if (share >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (share <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(share);
}

bool PurchaseDialog::acceptBuyTap() {
    if (m_flow.clickBeforeGuards) SoundManager::getInstance()->playSound(kClick, false);
    if (m_buyPending || m_bought || dataCenter()->isBuying) return false;
    if (!m_flow.clickBeforeGuards) SoundManager::getInstance()->playSound(kClick, false);
    if (m_buyCallback) {
        // The callback may let go of the dialog (a script closing it).
        eng::RefPtr<eng::CallFunc> callback = m_buyCallback;
        // The local reference also keeps the callback alive if it replaces the dialog's buy
        // callback while running.
        retain();
        callback->execute();
        release();
    }
    return true;
}

void PurchaseDialog::buy(const std::string& productId) {
    m_buyPending = true;
    // The lambda holds its own copy of the id, since the caller's string may be gone when the
    // delay ends.
    runAction(eng::Sequence::create(eng::DelayTime::create(kBuyDelaySeconds),
                                    eng::CallFunc::create([this, productId] { delayBuy(productId); })));
}

void PurchaseDialog::delayBuy(const std::string& productId) {
    m_buyPending = false;
    logLine(m_flow.logBeforeBuy);
    eng::log("payId = %s", productId.c_str());
    logLine(m_flow.logAfterBuy);
    DataCenter* dc = dataCenter();
    dc->isBuying = true;
    eng::Notifier* notifier = eng::Notifier::getInstance();
    // Both observers are in place before buyItem, so a result posted during that call is still
    // received.
    notifier->addObserver(this, &PurchaseDialog::onPaymentSucceed, kPaid);
    notifier->addObserver(this, &PurchaseDialog::onPaymentFailed, kFailed);
    PlatformAPI::buyItem(productId.c_str(), dc->playerId.c_str());
}

void PurchaseDialog::onPaymentSucceed(eng::Ref* payload) {
    // Others post "PAYMENT" too, without a purchase's payload (a tournament prize): only the natives'
    // word on a purchase ends the wait.
    if (!dynamic_cast<ZQPayData*>(payload)) return;
    m_bought = true;
    // Whichever order the flow picks, the dialog is still used after dismiss, which may release
    // it.
    retain();
    if (m_flow.unobserveBeforeDismiss) {
        logLine(m_flow.logOnSuccess);
        stopObserving();
        dismiss();
    } else {
        dismiss();
        logLine(m_flow.logOnSuccess);
        stopObserving();
    }
    release();
}

void PurchaseDialog::onPaymentFailed(eng::Ref*) {
    logLine(m_flow.logOnFailure);
    // m_bought stays false, so another tap is accepted once isBuying has been cleared elsewhere.
    stopObserving();
}
