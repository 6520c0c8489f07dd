// The happy hour's store: the cards rise in one after the other once the entrance has ended, each
// with a burst that clears itself, and show the offer's total, former amount, bonus share and the
// store's price text as the store gives it, its currency included.
#include "PurchaseFixture.h"
#include "art/Sprite.h"
#include "dialog/HappyTimeDialog.h"

using namespace dialog_test;

namespace {

class HappyTimeDialogTest : public PurchaseTest {
protected:
    int effects(const std::string& file) {
        int n = 0;
        for (const eng::AudioCall& c : m_h.audioCalls()) n += c.op == "playEffect" && c.file == file;
        return n;
    }
    // The burst pieces on a card: coins (frames) and gems (the file).
    size_t pieces(eng::Node* card) {
        size_t n = 0;
        for (eng::Node* child : card->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            n += s &&
                 (s->getResourceName().rfind("coin_anim_", 0) == 0 || s->getResourceName() == "ui/gems.png");
        }
        return n;
    }
};

TEST_F(HappyTimeDialogTest, TheCardsRiseInOneAfterTheOtherWithTheirBursts) {
    dc()->pays_happyTime = {offer("happy_1", 1000, 500, "$1.99"), offer("happy_2", 2000, 1000, "$2.99"),
                            offer("happy_3", 3000, 3000, "$3.99")};
    HappyTimeDialog* d = HappyTimeDialog::create();
    ASSERT_NE(d, nullptr);
    d->show();
    m_h.frames(17);
    EXPECT_EQ(effects("sound/happy_time.mp3"), 0);
    m_h.frames(1);
    EXPECT_EQ(effects("sound/happy_time.mp3"), 1) << "once the entrance has ended";
    EXPECT_EQ(pieces(d->getCard(0)), 10u);
    EXPECT_EQ(pieces(d->getCard(1)), 0u);

    const eng::Vec2 shown[3] = {{240, 180}, {480, 200}, {725, 220}};
    const int byFrame[3] = {30, 42, 54};
    int frame = 18;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d->getCard(k)->getPosition().y, -300) << k;
        m_h.frames(byFrame[k] - 1 - frame);
        EXPECT_NE(d->getCard(k)->getPosition(), shown[k]) << k;
        m_h.frames(1);
        frame = byFrame[k];
        EXPECT_EQ(d->getCard(k)->getPosition(), shown[k]) << k;
    }
    m_h.frames(60);  // the last burst: 0.4 s of wait at most, 0.5 s of jump
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pieces(d->getCard(k)), 0u) << k;
}

TEST_F(HappyTimeDialogTest, TwoOffersGiveTwoCardsAndTheThirdBurstAddsNothing) {
    dc()->pays_happyTime = {offer("happy_1", 5000, 2500, "$4.99"), offer("happy_2", 0, 1000, "2,99 €")};
    HappyTimeDialog* d = HappyTimeDialog::create();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getCard(2), nullptr);
    d->show();
    const size_t before = m_h.findAll<eng::Node>().size();
    m_h.frames(18 + 12 + 60);  // card 1 rises at frame 30; its burst ends 0.9 s later at most
    EXPECT_EQ(m_h.findAll<eng::Node>().size(), before)
        << "the bursts came and went, and none came for card 2";

    ZQButton* card = d->getCard(0);
    struct Text {
        const char* text;
        float size;
        eng::Vec2 at;
    };
    for (const Text& t :
         {Text{"7,500", 50, {125, 370}}, Text{"5,000", 30, {125, 270}}, Text{"+50%", 40, {125, 230}},
          Text{"for only", 30, {125, 190}}, Text{"$4.99", 50, {130, 150}}}) {
        auto* label = static_cast<eng::TextLabel*>(m_h.findByText(t.text, card));
        ASSERT_NE(label, nullptr) << t.text;
        EXPECT_EQ(label->getPosition(), t.at) << t.text;
        EXPECT_EQ(label->getFontSize(), t.size) << t.text;
    }
    EXPECT_EQ(m_h.findByText("-", card)->getScaleX(), 10);
    EXPECT_NE(m_h.findByText("+0%", d->getCard(1)), nullptr) << "no coins: no share, no division by zero";
    auto* price = static_cast<eng::TextLabel*>(m_h.findByText("2,99 €", d->getCard(1)));
    ASSERT_NE(price, nullptr) << "the price as the store gives it, in its own currency";
    EXPECT_EQ(price->getFontSize(), 55);

    // The list shrank since the cards were built: the second card has no offer to buy any more.
    dc()->pays_happyTime.resize(1);
    eng::Audio::getInstance()->clearCalls();
    m_h.tap(d->getCard(1));
    m_h.frames(2);
    EXPECT_TRUE(purchases().empty());
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(m_h.log().contains("no happy-hour offer 1"));
    m_h.tap(d->getCard(0));
    m_h.frames(2);
    EXPECT_EQ(purchases(), std::vector<std::string>{"buyItem(happy_1||123456)"});
}

TEST_F(HappyTimeDialogTest, AnEmptyListGivesTheBackgroundAndTheCloseButtonOnly) {
    HappyTimeDialog* d = HappyTimeDialog::create();
    ASSERT_NE(d, nullptr);
    d->show();
    m_h.frames(60);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d->getCard(k), nullptr);
    EXPECT_NE(m_h.findByResource("ui/dialog/happy_time/happy_time.png"), nullptr);
    EXPECT_NE(m_h.findByResource("ui/dialog/happy_time/happy_coins.png"), nullptr);
    EXPECT_NE(button("ui/dialog/happy_time/happy_time_close_btn.png"), nullptr);
}

}  // namespace
