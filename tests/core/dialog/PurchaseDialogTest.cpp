// The purchase flow of the four buying dialogs on the real Java side: one purchase goes out per
// accepted tap, 0.02 s later; the Java side's answer, through the core's native methods, closes the
// dialog or leaves it open for another try; a dialog that went hears nothing more.
#include <functional>

#include "PurchaseFixture.h"
#include "dialog/AdsDialog.h"
#include "dialog/FirstPaymentDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/StoreDialog.h"

using namespace dialog_test;

namespace {

// Puts several buying dialogs through the same purchase checks, with one table row for each way to
// buy. A row says how to open the dialog, what to tap and which product must go out. An accepted
// tap sends the purchase two frames later, sets isBuying and isPaying and leaves the dialog
// listening for the answer, which closes it or frees it for another try. Those flags live in
// shared data, so each pass starts with openShown() and ends with resetState().
struct Case {
    const char* name;
    // Sets the offers up and opens the dialog.
    std::function<PurchaseDialog*(PurchaseTest&)> open;
    std::function<ZQButton*(PurchaseTest&)> target;
    std::string product;
    // True where even a refused tap plays the click. The store rows have false: they click only
    // for a tap they accept, so three taps on one purchase give 1 click there and 3 elsewhere.
    bool clickBeforeGuards;
    std::vector<std::string> buyLog;  // the lines the purchase going out logs, in order
    const char* closeButton;
};

class PurchaseDialogTest : public PurchaseTest {
protected:
    ZQButton* byTag(int tag) { return tagged(tag); }
    ZQButton* byPicture(const std::string& picture) { return button(picture); }
    PurchaseDialog* dialog() { return m_h.find<PurchaseDialog>(); }
    // Matches the start of the name only, because a noted entry goes on to say when the callback
    // ran, as in "buy before exit".
    int callbacks(const std::string& name) const {
        int n = 0;
        for (const std::string& c : m_calls) n += c.rfind(name, 0) == 0;
        return n;
    }
    size_t logged(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : m_h.log().lines()) n += l == line;
        return n;
    }

    const std::vector<Case>& cases();
    // Records are cleared only after the entrance, so the counts in a test come from its own taps.
    // The null check is an EXPECT with a return because ASSERT works only in functions returning
    // void.
    PurchaseDialog* openShown(const Case& c) {
        PurchaseDialog* d = c.open(*this);
        EXPECT_NE(d, nullptr) << c.name;
        if (!d) return nullptr;
        d->show();
        m_h.frames(60);  // the entrance, and the happy hour's cards in view
        eng::Audio::getInstance()->clearCalls();
        m_h.log().clear();
        DesktopU::reset();
        return d;
    }
    // Needed after each pass, as some end with a purchase still waiting and a leftover isBuying
    // would make the next dialog refuse its taps. Dialogs are removed directly, without an exit to
    // wait for.
    void resetState() {
        dc()->isBuying = false;
        dc()->isPaying = false;
        m_calls.clear();
        while (PurchaseDialog* d = dialog()) d->removeFromParent();
    }
};

const std::vector<Case>& PurchaseDialogTest::cases() {
    // Built once and shared by the tests, although each test gets a new fixture. That works
    // because the functions capture nothing and receive the current fixture as an argument.
    static const std::vector<Case> all = {
        {"store",
         [](PurchaseTest& t) {
             StoreDialog* s = StoreDialog::create(StoreDialogTypeCoins);
             // Case comes before PurchaseDialogTest and can name only its base. The cast holds
             // because the tests pass *this, which is a PurchaseDialogTest.
             auto& self = static_cast<PurchaseDialogTest&>(t);
             s->setBuyCallBack(self.note<StoreDialog>("buy"));
             s->setCloseCallBack(self.note<StoreDialog>("close"));
             return s;
         },
         [](PurchaseTest& t) { return static_cast<PurchaseDialogTest&>(t).byTag(StoreDialog::kNormalTag); },
         "coins_1",
         false,
         {"payId = coins_1"},
         "close_x_btn.png"},
        {"store x3 cell",
         [](PurchaseTest& t) {
             auto& self = static_cast<PurchaseDialogTest&>(t);
             // The offers must be open before the store is created, since the cell tapped in this
             // row sells one of them.
             self.openFirstPayments();
             StoreDialog* s = StoreDialog::create(StoreDialogTypeCoins);
             s->setBuyCallBack(self.note<StoreDialog>("buy"));
             s->setCloseCallBack(self.note<StoreDialog>("close"));
             return s;
         },
         [](PurchaseTest& t) { return static_cast<PurchaseDialogTest&>(t).byTag(39186); },
         "first_3",
         false,
         {"payId = first_3"},
         "close_x_btn.png"},
        {"first purchase",
         [](PurchaseTest& t) {
             static_cast<PurchaseDialogTest&>(t).openFirstPayments();
             return FirstPaymentDialog::create();
         },
         [](PurchaseTest& t) { return static_cast<PurchaseDialogTest&>(t).byPicture("firstpayment_bg.png"); },
         "first_3",
         true,
         {"payId = first_3", "unlock paymentLock"},
         "firstpayment_close_btn.png"},
        {"happy hour",
         [](PurchaseTest& t) {
             t.dc()->pays_happyTime = {offer("happy_1", 5000, 2500, "4.99"),
                                       offer("happy_2", 9000, 9000, "9.99")};
             return HappyTimeDialog::create();
         },
         [](PurchaseTest& t) {
             // Taking the second card makes the expected product happy_2, so a dialog that just
             // bought the first offer would fail.
             return static_cast<PurchaseDialogTest&>(t).m_h.find<HappyTimeDialog>()->getCard(1);
         },
         "happy_2",
         true,
         {"payId = happy_2"},
         "ui/dialog/happy_time/happy_time_close_btn.png"},
        {"paid advert",
         [](PurchaseTest&) {
             ADInfo ad;
             ad.payID = "coins_1";
             ad.imgName = "advert_7.png";
             return AdsDialog::create(ad);
         },
         [](PurchaseTest& t) {
             // The advert's picture is looked up under the platform's external path followed by
             // the image name given above.
             return static_cast<PurchaseDialogTest&>(t).byPicture(PlatformAPI::getExtpath() + "advert_7.png");
         },
         "coins_1",
         true,
         {"lock payment", "payId = coins_1"},
         "ui/store_close_btn.png"},
    };
    return all;
}

TEST_F(PurchaseDialogTest, AnAcceptedTapSendsOnePurchaseAfterTwoFrames) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openShown(c), nullptr);
        ZQButton* target = c.target(*this);
        ASSERT_NE(target, nullptr);
        // Holds for both store rows, the only ones that install buy and close callbacks.
        const bool isStore = std::string(c.name).rfind("store", 0) == 0;

        m_h.tap(target);
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(callbacks("buy"), isStore ? 1 : 0);
        // One frame is about 0.017 s, short of the 0.02 s wait; the second brings it to 0.033 s
        // and the purchase goes out.
        m_h.frames(1);
        EXPECT_TRUE(purchases().empty()) << "the purchase waits 0.02 s";
        EXPECT_FALSE(dc()->isBuying);
        // isBuying is still false here, so the refusal cannot rest on that flag; the dialog has to
        // know that its own purchase is pending.
        m_h.tap(target);  // in the gap before isBuying: refused all the same
        EXPECT_EQ(clicks(), c.clickBeforeGuards ? 2 : 1);
        EXPECT_EQ(callbacks("buy"), isStore ? 1 : 0);
        m_h.frames(1);
        EXPECT_EQ(purchases(), std::vector<std::string>{"buyItem(" + c.product + "||123456)"});
        EXPECT_TRUE(dc()->isBuying);
        EXPECT_TRUE(dc()->isPaying);
        // Only the payment lines are kept, in their order, so unrelated log output does not
        // disturb the comparison.
        std::vector<std::string> lines;
        for (const std::string& l : m_h.log().lines())
            if (l == "lock payment" || l == "unlock paymentLock" || l.rfind("payId = ", 0) == 0)
                lines.push_back(l);
        EXPECT_EQ(lines, c.buyLog);

        m_h.tap(target);  // while waiting for the Java side
        m_h.frames(5);
        EXPECT_EQ(purchases().size(), 1u);
        EXPECT_EQ(clicks(), c.clickBeforeGuards ? 3 : 1);
        resetState();
    }
}

TEST_F(PurchaseDialogTest, ATapWhileAnotherDialogWaitsIsIgnored) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openShown(c), nullptr);
        // Setting the flag by hand plays the part of a purchase begun elsewhere. The five frames
        // that follow are more than the two a purchase would need to go out.
        dc()->isBuying = true;
        m_h.tap(c.target(*this));
        m_h.frames(5);
        EXPECT_TRUE(purchases().empty());
        EXPECT_EQ(clicks(), c.clickBeforeGuards ? 1 : 0);
        EXPECT_EQ(callbacks("buy"), 0);
        resetState();
    }
}

// Only the natives' word on the purchase ends the wait: a "PAYMENT" without a purchase's payload (a
// tournament prize paid meanwhile) leaves the dialog waiting, and the purchase's own closes it.
TEST_F(PurchaseDialogTest, APurchaseReportedDoneClosesTheDialog) {
    // Each pair holds a label and what happens before the real answer: nothing, or a bare PAYMENT
    // that must neither close the dialog nor end its listening.
    const std::vector<std::pair<const char*, std::function<void()>>> before = {
        {"verified purchase", [] {}},
        {"PAYMENT without a payload first",
         [] { eng::Notifier::getInstance()->postNotification("PAYMENT"); }},
    };
    for (const Case& c : cases()) {
        for (const auto& answer : before) {
            SCOPED_TRACE(std::string(c.name) + ", " + answer.first);
            ASSERT_NE(openShown(c), nullptr);
            m_h.tap(c.target(*this));
            m_h.frames(2);
            // One observer shows that the dialog listens while its purchase is out; the count must
            // fall to zero once the purchase is reported.
            ASSERT_EQ(eng::Notifier::getInstance()->observerCount("PAYMENT"), 1u);
            answer.second();
            ASSERT_NE(dialog(), nullptr);
            EXPECT_FALSE(dialog()->isDismissing()) << "still waiting";
            EXPECT_FALSE(dialog()->isBought());
            EXPECT_EQ(eng::Notifier::getInstance()->observerCount("PAYMENT"), 1u);
            m_h.frames(2);
            paid();
            PurchaseDialog* d = dialog();
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->isDismissing());
            EXPECT_TRUE(d->isBought());
            EXPECT_EQ(eng::Notifier::getInstance()->observerCount("PAYMENT"), 0u);
            EXPECT_EQ(eng::Notifier::getInstance()->observerCount("PAYMENT_FAILED"), 0u);
            // The exit takes 18 frames from the report, so the dialog is still found after 17 and
            // gone one frame later.
            m_h.frames(17);
            EXPECT_NE(dialog(), nullptr) << "still leaving";
            m_h.frames(1);
            EXPECT_EQ(dialog(), nullptr);
            EXPECT_EQ(callbacks("close"), 0) << "a purchase is not a close";
            resetState();
        }
    }
}

TEST_F(PurchaseDialogTest, AFailedPurchaseLeavesTheDialogOpenForAnotherTry) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openShown(c), nullptr);
        const std::string bought = "buyItem(" + c.product + "||123456)";
        m_h.tap(c.target(*this));
        m_h.frames(2);
        // A failed purchase and a failed verification must both clear isBuying, or the next tap
        // would be refused. Three equal entries at the end show that each retry really went out.
        failed();
        EXPECT_FALSE(dc()->isBuying);
        EXPECT_EQ(eng::Notifier::getInstance()->observerCount("PAYMENT"), 0u);
        m_h.tap(c.target(*this));
        m_h.frames(2);
        verifyFailed();
        EXPECT_FALSE(dc()->isBuying);
        m_h.tap(c.target(*this));
        m_h.frames(2);
        EXPECT_EQ(purchases(), (std::vector<std::string>{bought, bought, bought}));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_FALSE(dialog()->isDismissing());
        EXPECT_FALSE(dialog()->isBought());
        resetState();
    }
}

TEST_F(PurchaseDialogTest, CloseLeavesAndAResultAfterwardsReachesNobody) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const bool isStore = std::string(c.name).rfind("store", 0) == 0;
        ASSERT_NE(openShown(c), nullptr);
        m_h.tap(c.target(*this));
        m_h.frames(2);
        // Drops the click of the buying tap, so the one counted below belongs to the close button.
        eng::Audio::getInstance()->clearCalls();
        ZQButton* close = button(c.closeButton);
        ASSERT_NE(close, nullptr);
        m_h.tap(close);
        EXPECT_EQ(clicks(), 1);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(dialog()->isDismissing());
        if (isStore) {
            EXPECT_FALSE(close->isVisible());
            // The noted texts give the order: buy ran while the dialog was still open, close only
            // after its exit had begun.
            EXPECT_EQ(m_calls, (std::vector<std::string>{"buy before exit", "close after exit began"}));
        }
        m_h.frames(18);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(eng::Notifier::getInstance()->observerCount("PAYMENT"), 0u);
        // With the dialog gone nobody observes PAYMENT, yet the report must still clear isBuying,
        // or later purchases would stay blocked.
        paid();
        EXPECT_FALSE(dc()->isBuying);
        m_h.frames(2);
        EXPECT_EQ(purchases().size(), 1u);
        resetState();
    }
}

}  // namespace
