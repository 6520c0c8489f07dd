#pragma once
// The buying dialogs' fixture: the lobby's coin and first-purchase offers, a player id, and the
// Java side answering through the core's native methods as a device would.
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "services/Audio.h"
#include "services/Notifier.h"
#include "util/PayInfo.h"

namespace dialog_test {

inline PayInfo offer(const std::string& id, int coins, int bonus, const std::string& price) {
    PayInfo p;
    p.payID = id;
    p.coins = coins;
    p.bonus = bonus;
    p.price = price;
    return p;
}

class PurchaseTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dc()->playerId = "123456";
        for (int i = 0; i < 7; ++i)
            dc()->pays_coins.push_back(offer("coins_" + std::to_string(i + 1), 1000 * (i + 1), 250 * (i + 1),
                                             "$" + std::to_string(i + 1) + ".99"));
        eng::Audio::getInstance()->clearCalls();
    }
    void TearDown() override {
        eng::Notifier::getInstance()->reset();
        DialogTest::TearDown();
    }

    // Three first-purchase offers, none bought: the last one is the open slot.
    void openFirstPayments() {
        dc()->pays_first = {offer("first_1", 1000, 2000, "$0.99"), offer("first_2", 2000, 4000, "$1.99"),
                            offer("first_3", 3000, 6000, "$2.99")};
    }
    void buyEveryFirstPayment() {
        for (const PayInfo& p : dc()->pays_first) dc()->boughtProducts[p.price] = 1;
    }

    int clicks() {
        int n = 0;
        for (const eng::AudioCall& c : m_h.audioCalls())
            n += c.op == "playEffect" && c.file == "sound/click.mp3";
        return n;
    }
    std::vector<std::string> purchases() { return DesktopU::callsOf("buyItem"); }

    ZQButton* tagged(int tag) {
        return static_cast<ZQButton*>(m_h.findNode(
            [tag](eng::Node* n) { return n->getTag() == tag && dynamic_cast<ZQButton*>(n) != nullptr; }));
    }

    // What the Java side answers.
    static void paid(const std::string& sku = "coins_1") {
        DesktopU::native("androidPaymentSuccess", "{\"newCredits\":5000,\"sku\":\"" + sku + "\"}");
    }
    static void failed() { DesktopU::native("androidPurchaseFailed"); }
    static void verifyFailed() { DesktopU::native("androidPurchaseVerifyFailed"); }
};

}  // namespace dialog_test
