/*
 * Reads a wheel's price and prize values out of the shared DataCenter and gives observe its
 * counterpart. Both lookups check the index against their list first, so a wheel the data does not
 * cover gets a fallback instead of a read past the end.
 */
#include "lobby/RoulettePurchase.h"

#include <cstdio>

#include "dialog/ConnectionErrorDialog.h"
#include "platform/PlatformAPI.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace roulette_purchase {

void stopObserving(eng::Ref* target) {
    eng::Notifier* notifier = eng::Notifier::getInstance();
    // All three names go, though observe may have left kFailed out.
    notifier->removeObserver(target, kPaid);
    notifier->removeObserver(target, kFailed);
    notifier->removeObserver(target, kVerifyFailed);
}

void showVerifyNotice(eng::CallFunc* retry) {
    ConnectionErrorDialog* notice = ConnectionErrorDialog::create(retry);
    if (!notice) return;
    notice->setFeedbackCallback(retry);
    notice->show();
}

void retryVerification() {
    PlatformAPI::retryRoulettePayment();
}

std::string priceText(int index) {
    const std::vector<float>& prices = Singleton<DataCenter>::getInstance()->roulettePrices;
    const float price =
        index >= 0 && static_cast<size_t>(index) < prices.size() ? prices[static_cast<size_t>(index)] : 0;
    char text[32];
    std::snprintf(text, sizeof text, "$ %.2f", static_cast<double>(price));
    return text;
}

const std::vector<std::int64_t>& valuesOf(int index, bool free) {
    // Static, because the caller gets a reference that has to outlive this call.
    static const std::vector<std::int64_t> none;
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    if (free) return dc->rouletteValues;
    if (index < 0 || static_cast<size_t>(index) >= dc->dollarRoulettes.size()) return none;
    return dc->dollarRoulettes[static_cast<size_t>(index)];
}

}  // namespace roulette_purchase
