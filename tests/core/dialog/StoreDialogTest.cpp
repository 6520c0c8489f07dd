// The coin store's rows: up to five coin offers with their amounts, bonus share, total and price,
// and the glowing "x3" cell over the row whose first purchase is open.
#include "PurchaseFixture.h"
#include "dialog/StoreDialog.h"
#include "text/TextLabel.h"

using namespace dialog_test;

namespace {

using StoreDialogTest = PurchaseTest;

// Row i sits at y = 460 - 80 * i, so the fifth is at 140 and the sixth and seventh offers get no
// row.
TEST_F(StoreDialogTest, ShowsAtMostFiveRowsOfTheCoinOffers) {
    struct Case {
        size_t offers;
        std::vector<float> ys;
    };
    for (const Case& c : {Case{7, {460, 380, 300, 220, 140}}, Case{3, {460, 380, 300}}}) {
        SCOPED_TRACE(c.offers);
        // The fixture starts with seven offers, so the larger case comes first: going from 7 to 3
        // drops offers, while growing again would append blank ones.
        dc()->pays_coins.resize(c.offers);
        StoreDialog* store = StoreDialog::create(StoreDialogTypeCoins);
        ASSERT_NE(store, nullptr);
        std::vector<float> ys;
        for (eng::Node* row : store->getRowsLayer()->getChildren()) {
            // ys holds the rows seen so far, so its size is the index of this row; the children
            // therefore have to come in order from the top down.
            EXPECT_EQ(row->getTag(), StoreDialog::kNormalTag + static_cast<int>(ys.size()));
            EXPECT_EQ(row->getPosition().x, 480);
            ys.push_back(row->getPosition().y);
        }
        EXPECT_EQ(ys, c.ys);
    }
}

TEST_F(StoreDialogTest, ARowShowsTheCoinsTheBonusShareTheTotalAndThePrice) {
    // The first offer gives 250 / 1000 = 25% and a total of 1,250. The others try the edges of the
    // share: zero coins, negative coins, and a single coin with a bonus close to the int limit.
    dc()->pays_coins = {offer("coins_1", 1000, 250, "$0.99"), offer("coins_2", 0, 500, "$1.99"),
                        offer("coins_3", -5, 500, "$2.99"), offer("coins_4", 1, 2000000000, "$3.99")};
    for (StoreDialogType kind : {StoreDialogTypeCoins, StoreDialogTypeGems}) {
        SCOPED_TRACE(kind);
        StoreDialog* store = StoreDialog::create(kind);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getKind(), kind);
        eng::Node* row = tagged(0);
        ASSERT_EQ(row, nullptr) << "not on stage yet";
        store->show();
        row = tagged(StoreDialog::kNormalTag);
        ASSERT_NE(row, nullptr);
        struct Text {
            const char* text;
            eng::Vec2 at;
            eng::Color3B colour;
        };
        for (const Text& t :
             {Text{"1,000", {85, 35}, {255, 255, 255}}, Text{"25%", {255, 35}, {63, 31, 4}},
              Text{"1,250", {415, 35}, {236, 197, 1}}, Text{"$0.99", {660, 35}, {151, 151, 151}}}) {
            auto* label = static_cast<eng::TextLabel*>(m_h.findByText(t.text, row));
            ASSERT_NE(label, nullptr) << t.text;
            EXPECT_EQ(label->getPosition(), t.at) << t.text;
            EXPECT_EQ(label->getColor(), t.colour) << t.text;
        }
        // Anchored at the middle of its left edge, so a longer total grows to the right from x =
        // 415.
        EXPECT_EQ(m_h.findByText("1,250", row)->getAnchorPoint(), eng::Vec2(0, 0.5f));
        EXPECT_NE(m_h.findByResource("store_icon_coins.png", row), nullptr);
        // No coins: no share to speak of, and no division by zero; a huge share stays in range.
        EXPECT_NE(m_h.findByText("0%", tagged(StoreDialog::kNormalTag + 1)), nullptr);
        // Negative coins count as none; a plain division would give 500 / -5, shown as -10000%.
        EXPECT_NE(m_h.findByText("0%", tagged(StoreDialog::kNormalTag + 2)), nullptr);
        // 2000000000 / 1 as a percentage is 200000000000, far above the int range, so the share
        // stops at 2147483647.
        EXPECT_NE(m_h.findByText("2147483647%", tagged(StoreDialog::kNormalTag + 3)), nullptr);
        // The next kind's rows carry the same tags, so this store has to go before they are looked
        // up.
        store->removeFromParent();
    }
}

TEST_F(StoreDialogTest, TheOpenFirstPurchaseRowShowsTheX3CellOverADisabledCell) {
    openFirstPayments();
    // Purchases are recorded by price. With all three prices in the map no offer is open, so the
    // rows below have no x3 cell and stay enabled.
    buyEveryFirstPayment();
    StoreDialog::create(StoreDialogTypeCoins)->show();
    for (int row = 0; row < StoreDialog::kRows; ++row) {
        EXPECT_EQ(tagged(StoreDialog::kFirstPaymentTag + row), nullptr) << row;
        EXPECT_TRUE(tagged(StoreDialog::kNormalTag + row)->isEnabled()) << row;
    }
    m_h.find<StoreDialog>()->removeFromParent();

    dc()->boughtProducts.clear();
    StoreDialog::create(StoreDialogTypeGems)->show();
    // Nothing is bought now, so the last of the three offers is open, at row index 2: y = 460 - 80
    // * 2 = 300. The literal tags also pin the base values, which the loop above would simply
    // follow if they moved.
    ZQButton* x3 = tagged(39186);
    ASSERT_NE(x3, nullptr);
    EXPECT_EQ(x3->getPosition(), eng::Vec2(480, 300));
    EXPECT_FALSE(tagged(33306)->isEnabled());
    EXPECT_TRUE(tagged(33305)->isEnabled());
    EXPECT_TRUE(tagged(33307)->isEnabled());
    EXPECT_EQ(tagged(39185), nullptr);
    EXPECT_NE(m_h.findByResource("prime_2.png", x3), nullptr);
    EXPECT_NE(m_h.findByResource("store_x3.png", x3), nullptr);
    EXPECT_NE(m_h.findByText("$3.99", x3), nullptr) << "the coin offer's price of the same row";

    // The cell fades in over 90 frames: 0 at the start, near 128 halfway, 255 at the end.
    EXPECT_EQ(x3->getOpacity(), 0);
    eng::Node* x3Picture = m_h.findByResource("store_x3.png", x3);
    m_h.frames(45);
    EXPECT_GT(x3->getOpacity(), 100);
    EXPECT_LT(x3->getOpacity(), 155);
    m_h.frames(45);
    EXPECT_EQ(x3->getOpacity(), 255);
    EXPECT_EQ(x3Picture->getOpacity(), 255);
}

}  // namespace
