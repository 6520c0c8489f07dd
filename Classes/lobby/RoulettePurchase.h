#pragma once
// What the prize wheel and its respin offer share about a wheel purchase: the three results the
// Java side posts, the stop indexes a wheel can land on, and the verification notice, whose OK and
// feedback buttons both ask the Java side to verify again (a dialog that waits for the result would
// otherwise wait for nothing).
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "scene/actions/InstantActions.h"
#include "services/Notifier.h"

namespace roulette_purchase {

constexpr const char* kPaid = "ROULETTE_PAYMENT";
constexpr const char* kFailed = "PAYMENT_FAILED";
constexpr const char* kVerifyFailed = "NOTIFY_PAYMENT_VERIFY_FAILED";
constexpr int kPetals = 16;
// The verification notice opens this long after the failure.
constexpr float kNoticeDelay = 0.3f;

// A stop index a wheel can land on: 1 to 16.
inline bool isStopIndex(int index) {
    return index >= 1 && index <= kPetals;
}

// Observes the results; a null `failed` leaves "PAYMENT_FAILED" out.
template <class T>
void observe(T* target, void (T::*paid)(eng::Ref*), void (T::*failed)(eng::Ref*),
             void (T::*verifyFailed)(eng::Ref*)) {
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(target, paid, kPaid);
    if (failed) notifier->addObserver(target, failed, kFailed);
    notifier->addObserver(target, verifyFailed, kVerifyFailed);
}
void stopObserving(eng::Ref* target);

// The connection-error notice with `retry` behind both of its buttons.
void showVerifyNotice(eng::CallFunc* retry);
// Asks the Java side to verify the last wheel purchase again.
void retryVerification();

// The notice after a failed verification: either button observes the verified purchase and another
// failure again and asks for the verification once more. The notice keeps the target alive for as
// long as it may still ask.
template <class T>
void showVerifyNotice(T* target, void (T::*paid)(eng::Ref*), void (T::*verifyFailed)(eng::Ref*)) {
    eng::RefPtr<T> keep(target);
    showVerifyNotice(eng::CallFunc::create([keep, paid, verifyFailed] {
        observe<T>(keep.get(), paid, nullptr, verifyFailed);
        retryVerification();
    }));
}

// The price of paid wheel `index` as "$ %.2f"; "$ 0.00" for a wheel without a price.
std::string priceText(int index);
// The values wheel `index` shows: the free wheel's while `free`, else that paid wheel's (none when
// the server sent no list for it).
const std::vector<std::int64_t>& valuesOf(int index, bool free);

}  // namespace roulette_purchase
