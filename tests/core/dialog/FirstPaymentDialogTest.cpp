// The first-purchase offer: there only while a first purchase is open, showing that tier's pictures,
// and the next one after a purchase the Java side reports with its product.
#include "PurchaseFixture.h"
#include "dialog/FirstPaymentDialog.h"

using namespace dialog_test;

namespace {

using FirstPaymentDialogTest = PurchaseTest;

// Follows the first-purchase offer from tier to tier until none is left. Each create() picks its
// tier from the shared offers and purchases at that moment, so the tests change that data and
// create again instead of updating a dialog.
TEST_F(FirstPaymentDialogTest, ThereIsNoOfferWhenEveryFirstPurchaseIsBought) {
    openFirstPayments();
    buyEveryFirstPayment();
    m_h.log().clear();
    EXPECT_EQ(FirstPaymentDialog::create(), nullptr);
    size_t slots = 0;
    // The comparison adds 1 for an empty line and 0 for another; the log was cleared just before
    // create(), so earlier lines do not count.
    for (const std::string& line : m_h.log().lines()) slots += line.empty();
    EXPECT_EQ(slots, 5u) << "the five empty slots are logged";
    EXPECT_EQ(m_h.find<FirstPaymentDialog>(), nullptr);
}

TEST_F(FirstPaymentDialogTest, ShowsTheOpenTierAndBuysItThenOffersTheNext) {
    dc()->pays_first = {offer("first_1", 1000, 2000, "$0.99"), offer("first_2", 2000, 4000, "$1.99")};
    FirstPaymentDialog* d = FirstPaymentDialog::create();
    ASSERT_NE(d, nullptr);
    // With both tiers open the later entry wins: first_2 is offered now, and first_1 only once
    // first_2 is paid.
    EXPECT_EQ(d->getProductId(), "first_2");
    d->show();
    m_h.frames(18);
    ZQButton* offerButton = button("firstpayment_bg.png");
    ASSERT_NE(offerButton, nullptr);
    EXPECT_EQ(offerButton->getPosition(), eng::Vec2(480, 320));
    const float w = offerButton->getContentSize().width;
    for (const auto& [picture, y] : std::vector<std::pair<const char*, float>>{
             {"total_1.png", 385}, {"was_1.png", 290}, {"only_1.png", 215}}) {
        eng::Node* sprite = m_h.findByResource(picture, offerButton);
        ASSERT_NE(sprite, nullptr) << picture;
        EXPECT_EQ(sprite->getPosition(), eng::Vec2(w / 2, y)) << picture;
    }
    EXPECT_EQ(button("firstpayment_close_btn.png")->getPosition(), eng::Vec2(940, 590));

    m_h.tap(offerButton);
    m_h.frames(2);
    EXPECT_EQ(purchases(), std::vector<std::string>{"buyItem(first_2||123456)"});
    paid("first_2");
    m_h.frames(18);
    FirstPaymentDialog* next = FirstPaymentDialog::create();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getProductId(), "first_1");
    // Entering the price text is enough to close the last tier, so a bought tier is recognised by
    // its price and not by its product id.
    dc()->boughtProducts["$0.99"] = 1;
    EXPECT_EQ(FirstPaymentDialog::create(), nullptr);
}

}  // namespace
