// The respin offer after a landing: its texts for the wheel that ended, the buttons locked while a
// wheel purchase is with the Java side, and the purchase's roads (failure, verification failure,
// a verified purchase opening the wheel by itself, a payload without a petal).
#include <string>
#include <vector>

#include "LobbyDialogsFixture.h"
#include "art/Sprite.h"
#include "dialog/ConnectionErrorDialog.h"
#include "lobby/DailyRouletteDialog.h"
#include "lobby/RouletteRespinDialog.h"

using namespace lobby_dialogs_test;

namespace {

class RouletteRespinDialogTest : public LobbyDialogTest {
protected:
    void SetUp() override {
        LobbyDialogTest::SetUp();
        h.director().setDrawingEnabled(false);  // nothing here looks at pixels
        for (int w = 0; w < 6; ++w) dc()->dollarRoulettes.push_back(std::vector<std::int64_t>(16, 1000));
    }
    RouletteRespinDialog* open(std::int64_t reward, int wheel) {
        RouletteRespinDialog* d = RouletteRespinDialog::create(reward, wheel);
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        d->show();
        h.frames(18);
        return d;
    }
    bool live(RouletteRespinDialog* d) {
        EXPECT_EQ(d->getRetryButton()->isEnabled(), d->getCancelButton()->isEnabled());
        return d->getRetryButton()->isEnabled();
    }
    static void verified(int stop, std::int64_t reward) {
        DesktopU::native("androidRouletteVerifySuccess",
                         "{\"newCredits\": 77, \"stopIndex\": " + std::to_string(stop) +
                             ", \"reward\": " + std::to_string(reward) + "}");
    }
};

TEST_F(RouletteRespinDialogTest, TheOfferNamesTheWinAndThePriceOfTheWheelThatEnded) {
    RouletteRespinDialog* d = open(0, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(shows("You got "));
    EXPECT_TRUE(shows("0"));
    EXPECT_TRUE(shows(" chips."));
    EXPECT_TRUE(shows("Wanna try again to get more chips?"));
    EXPECT_TRUE(shows("$ 4.99"));
    EXPECT_NE(button("roulette_again_1_btn.png"), nullptr);

    h.tap(d->getCancelButton());
    h.frames(30);
    EXPECT_EQ(h.find<RouletteRespinDialog>(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/click"});
    EXPECT_TRUE(DesktopU::callsOf("buyRoulette").empty());
}

TEST_F(RouletteRespinDialogTest, AnotherSpinIsBoughtWithTheButtonsLockedUntilItEnds) {
    dc()->isRouletteLocked = true;  // a verified purchase the Java side has not finished with
    RouletteRespinDialog* d = open(500, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(live(d));
    DesktopU::native("unlockRoulette");
    h.frames(1);
    EXPECT_TRUE(live(d));

    h.tap(d->getRetryButton());
    EXPECT_EQ(DesktopU::callsOf("buyRoulette"),
              std::vector<std::string>{"buyRoulette(com.tamberline.quillhaven.roulette.000003||123456)"});
    EXPECT_TRUE(dc()->isRouletteLocked);
    h.frames(1);
    EXPECT_FALSE(live(d));

    DesktopU::native("androidPurchaseFailed");
    EXPECT_FALSE(dc()->isRouletteLocked);
    h.frames(1);
    EXPECT_TRUE(live(d));

    // A failed verification: the notice 0.3 s later, and both of its buttons ask for the retry.
    h.tap(d->getRetryButton());
    failVerificationTwice([&] { EXPECT_FALSE(live(d)); });
    EXPECT_EQ(DesktopU::callsOf("retryRoulettePayment").size(), 2u);

    // Verified: the offer closes and the wheel spins by itself to the bought petal.
    verified(5, 0);
    h.frames(30);
    EXPECT_EQ(h.find<RouletteRespinDialog>(), nullptr);
    DailyRouletteDialog* wheel = h.find<DailyRouletteDialog>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getWheelIndex(), 2);
    h.frames(60);
    EXPECT_FALSE(wheel->getCloseButton()->isEnabled());
    EXPECT_TRUE(wheel->getPayButtons().empty());
    EXPECT_EQ(tagged(DailyRouletteDialog::kPayButtonTag), nullptr);
    EXPECT_EQ(h.findByResource("click_here_arrow.png"), nullptr);
    for (int i = 0; i < 60 * 12 && wheel->getState() != DailyRouletteDialog::kLanded; ++i) h.frames(1);
    ASSERT_EQ(wheel->getState(), DailyRouletteDialog::kLanded);
    EXPECT_EQ(wheel->getWheel()->getRotation(), 270.0f);
    h.frames(5 * 60 + 30);
    ASSERT_NE(h.find<RouletteRespinDialog>(), nullptr);
    EXPECT_TRUE(shows("0"));
    EXPECT_TRUE(shows("$ 9.99"));
}

TEST_F(RouletteRespinDialogTest, AVerifiedPurchaseWithoutAPetalShowsTheNoticeAndOpensNoWheel) {
    RouletteRespinDialog* d = open(500, 0);
    ASSERT_NE(d, nullptr);
    h.tap(d->getRetryButton());
    verified(17, 1000);
    h.frames(30);
    EXPECT_EQ(h.find<RouletteRespinDialog>(), nullptr);
    EXPECT_EQ(h.find<DailyRouletteDialog>(), nullptr);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr);
}

}  // namespace
