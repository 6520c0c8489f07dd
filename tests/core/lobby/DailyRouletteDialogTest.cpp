// The prize wheel, counted in frames: the free spin's acceleration, its request two seconds after the
// tap, the landing on the petal of the stop index and what follows it (the count, "updateAccount",
// the respin offer); the answers that name no petal; the countdown; the paid wheels with their
// purchase, failure and verification roads on the Java side; and value lists shorter than a wheel.
#include <cmath>
#include <string>
#include <vector>

#include "LobbyDialogsFixture.h"
#include "art/Sprite.h"
#include "dialog/ConnectionErrorDialog.h"
#include "lobby/DailyRouletteDialog.h"
#include "lobby/RouletteRespinDialog.h"
#include "util/Util.h"

using namespace lobby_dialogs_test;

namespace {

constexpr const char* kSpinPath = "/api/app/roullete.spin";

std::vector<std::int64_t> values(int count, std::int64_t step) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(step * (i + 1));
    return out;
}

std::string spinAnswer(int stop, std::int64_t reward) {
    return R"({"status": "ok", "result": {"roulleteResult": {"stopIndex": )" + std::to_string(stop) +
           R"(, "reward": )" + std::to_string(reward) +
           R"(}, "newCredits": 9000, "currentTime": 2000, "nextTime": 88400}})";
}

class DailyRouletteDialogTest : public LobbyDialogTest {
protected:
    void SetUp() override {
        LobbyDialogTest::SetUp();
        dc()->rouletteValues = values(16, 1000);
        for (int w = 0; w < 6; ++w) dc()->dollarRoulettes.push_back(values(16, 100000 * (w + 1)));
        dc()->isFreeRoulette = true;
        dc()->rouletteCurrentTime = 1000;
        dc()->nextFreeTime = 4600;
        // The wheel turns as the dialog is drawn; these tests do not look at pixels, so the frames
        // skip painting (the many hundred frames of a spin stay quick).
        h.director().setDrawingEnabled(false);
        server.on("GET", kSpinPath, [this](const Request&) { return Response::json(m_answer); });
        count(m_succeeded, "DailyRoulleteSuceed");
        count(m_accounts, "updateAccount");
    }

    // The wheel shown and through its entrance (and, for the player's wheel, its price buttons).
    DailyRouletteDialog* open(int wheel = 0, int autoStop = -1, std::int64_t reward = -1) {
        DailyRouletteDialog* d = DailyRouletteDialog::create(wheel, autoStop, reward);
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        d->show();
        h.frames(18 + 30 + 24);
        return d;
    }
    DailyRouletteDialog* wheel() { return h.find<DailyRouletteDialog>(); }

    // Runs frames until the wheel has landed (bounded); the rotation when braking began.
    float runToLanding(DailyRouletteDialog* d) {
        float brakeAt = -1;
        for (int i = 0; i < 60 * 30 && d->getState() != DailyRouletteDialog::kLanded; ++i) {
            const int before = d->getState();
            h.frames(1);
            if (before != DailyRouletteDialog::kBraking && d->getState() == DailyRouletteDialog::kBraking)
                brakeAt = d->getWheel()->getRotation();
        }
        EXPECT_EQ(d->getState(), DailyRouletteDialog::kLanded);
        return brakeAt;
    }
    // The petal under the pointer: the one whose angle on the turned wheel is a whole turn.
    int petalUnderPointer(DailyRouletteDialog* d) {
        for (int i = 0; i < 16; ++i) {
            const float angle =
                d->getPetalLabel(i)->getParent()->getRotation() + d->getWheel()->getRotation();
            if (std::fabs(std::fmod(angle, 360.0f)) < 0.001f) return i;
        }
        return -1;
    }
    // Closes the connection-error notice when it shows; whether it showed.
    bool closeNotice() {
        if (!h.find<ConnectionErrorDialog>()) return false;
        h.tap(button("ui/dialog/error/ok_btn.png"));
        h.frames(30);
        return true;
    }

    std::string m_answer;
    PostCounter m_succeeded, m_accounts;
};

TEST_F(DailyRouletteDialogTest, AFreeSpinAcceleratesAsksTwoSecondsLaterAndLandsExactlyOnItsPetal) {
    struct Case {
        int stop;
        float angle;
    };
    const Case cases[] = {{1, 360.0f}, {2, 337.5f}, {16, 22.5f}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("stop index " + std::to_string(c.stop));
        ++round;
        dc()->isFreeRoulette = true;
        const std::int64_t reward = 1000 * c.stop;
        m_answer = spinAnswer(c.stop, reward);
        h.log().clear();
        DailyRouletteDialog* d = open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getPriceLabel()->getString(), "FREE");
        EXPECT_FALSE(d->getCountdownLabel()->isVisible());
        EXPECT_FALSE(d->getCountdownCaption()->isVisible());
        EXPECT_EQ(d->getPetalLabel(0)->getString(), "1,000");
        EXPECT_EQ(d->getPetalLabel(15)->getString(), "16,000");

        h.tap(d->getSpinButton());
        // 0.1 degrees more every frame, up to 10.
        std::vector<float> turned;
        for (int i = 0; i < 101; ++i) {
            h.frames(1);
            turned.push_back(d->getWheel()->getRotation());
        }
        for (size_t i = 1; i < 100; ++i) {
            float delta = turned[i] - turned[i - 1];
            if (delta < 0) delta += 360;  // past the seam
            ASSERT_NEAR(delta, 0.1f * static_cast<float>(i), 1e-3) << "frame " << i;
        }
        EXPECT_EQ(d->getState(), DailyRouletteDialog::kFullSpeed);
        EXPECT_FLOAT_EQ(d->getSpeed(), 10.0f);
        h.frames(18);
        EXPECT_FALSE(h.log().contains("/app/roullete.spin")) << "the spin goes 2.0 s after the tap";
        h.frames(1);
        EXPECT_TRUE(h.log().contains("/app/roullete.spin"));
        ASSERT_TRUE(server.waitForRequests(static_cast<size_t>(round), std::chrono::seconds(10)));
        ASSERT_TRUE(h.settle());
        EXPECT_FALSE(dc()->isFreeRoulette);
        EXPECT_EQ(m_succeeded.count, round);

        const float brakeAt = runToLanding(d);
        EXPECT_EQ(d->getWheel()->getRotation(), c.angle);
        const double e = std::fmod(static_cast<double>(brakeAt) + 500.0, 360.0);
        if (c.stop == 1) {
            EXPECT_TRUE(std::fabs(e - 360.0) < 5 || std::fabs(e) < 5) << "braking began at " << brakeAt;
        } else {
            EXPECT_LT(std::fabs(e - c.angle), 5) << "braking began at " << brakeAt;
        }
        EXPECT_EQ(petalUnderPointer(d), c.stop - 1);
        EXPECT_EQ(m_accounts.count, round);

        // The coin label counts to the reward over 2 s.
        h.frames(60);
        EXPECT_GT(d->getCoinLabel()->getShownValue(), 0);
        EXPECT_LT(d->getCoinLabel()->getShownValue(), reward);
        h.frames(60);
        EXPECT_EQ(d->getCoinLabel()->getString(), "$ " + Util::formatNumber(reward));

        // 5.0 s after landing the respin offer takes over.
        h.frames(5 * 60 - 121);
        EXPECT_EQ(h.find<RouletteRespinDialog>(), nullptr);
        h.frames(1);
        EXPECT_NE(h.find<RouletteRespinDialog>(), nullptr);
        EXPECT_TRUE(shows("You got "));
        EXPECT_TRUE(shows(std::to_string(reward)));
        EXPECT_TRUE(shows("$ 0.99"));
        h.frames(30);
        EXPECT_EQ(wheel(), nullptr);
        h.tap(h.find<RouletteRespinDialog>()->getCancelButton());
        h.frames(30);
    }
    EXPECT_EQ(server.requestCount(kSpinPath), 3u);
}

TEST_F(DailyRouletteDialogTest, AnAnswerThatNamesNoPetalClosesTheWheelBehindTheNoticeAndKeepsTheFreeSpin) {
    struct Case {
        const char* what;
        std::string body;
        bool refused;
    };
    const Case cases[] = {
        {"not JSON", "<html>busy</html>", false},
        {"an error", R"({"status": "error", "result": {"roulleteResult": {"stopIndex": 3}}})", false},
        {"stop index 0", spinAnswer(0, 500), false},
        {"stop index 17", spinAnswer(17, 500), false},
        {"a refused connection", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dc()->isFreeRoulette = true;
        m_answer = c.body;
        if (c.refused) dc()->classic_slots_api = "https://127.0.0.1:1/api";
        DailyRouletteDialog* d = open();
        ASSERT_NE(d, nullptr);
        h.tap(d->getSpinButton());
        h.advance(2.0);
        ASSERT_TRUE(h.settle());
        h.frames(30);
        EXPECT_EQ(wheel(), nullptr);
        EXPECT_TRUE(closeNotice());
        EXPECT_TRUE(dc()->isFreeRoulette);
        EXPECT_EQ(m_succeeded.count, 0);
        EXPECT_EQ(m_accounts.count, 0);
    }
}

TEST_F(DailyRouletteDialogTest, TheCountdownReachingZeroHidesItsLabelsAndOffersTheFreeSpinOnThatTick) {
    dc()->isFreeRoulette = false;
    dc()->rouletteCurrentTime = 1000;
    dc()->nextFreeTime = 1003;
    DailyRouletteDialog* d = DailyRouletteDialog::create(0, -1, -1);
    ASSERT_NE(d, nullptr);
    d->show();
    h.frames(18);  // the entrance: the tick starts when it ends
    EXPECT_TRUE(d->getCountdownLabel()->isVisible());
    EXPECT_EQ(d->getPriceLabel()->getString(), "$ 0.99");
    h.frames(58);
    EXPECT_EQ(d->getCountdownLabel()->getString(), "--:--:--");
    h.frames(1);  // the first tick, a second after the entrance ended
    EXPECT_EQ(d->getCountdownLabel()->getString(), "00:00:02");
    h.frames(60);
    EXPECT_EQ(d->getCountdownLabel()->getString(), "00:00:01");
    EXPECT_FALSE(dc()->isFreeRoulette);
    h.frames(59);
    EXPECT_TRUE(d->getCountdownLabel()->isVisible());
    h.frames(1);
    EXPECT_FALSE(d->getCountdownLabel()->isVisible());
    EXPECT_FALSE(d->getCountdownCaption()->isVisible());
    EXPECT_TRUE(dc()->isFreeRoulette);
    EXPECT_EQ(d->getPriceLabel()->getString(), "FREE");
    EXPECT_EQ(dc()->rouletteCurrentTime, 1003);
}

TEST_F(DailyRouletteDialogTest, APaidWheelIsBoughtThroughTheJavaSideAndSpinsToTheVerifiedPetal) {
    dc()->isFreeRoulette = false;
    DailyRouletteDialog* d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->getPayButtons().size(), 6u);
    h.tap(tagged(37160));
    EXPECT_EQ(d->getWheelIndex(), 3);
    EXPECT_EQ(d->getPriceLabel()->getString(), "$ 19.99");
    h.frames(12);
    EXPECT_EQ(d->getPetalLabel(0)->getString(), "400,000");

    h.tap(d->getSpinButton());
    EXPECT_EQ(DesktopU::callsOf("buyRoulette"),
              std::vector<std::string>{"buyRoulette(com.tamberline.quillhaven.roulette.000004||123456)"});
    EXPECT_EQ(d->getState(), DailyRouletteDialog::kBuying);
    h.frames(12);
    EXPECT_EQ(d->getCloseButton()->getOpacity(), 0);
    h.tap(tagged(37157));  // not while buying
    EXPECT_EQ(d->getWheelIndex(), 3);

    // A failed purchase: idle again, the close button back.
    DesktopU::native("androidPurchaseFailed");
    EXPECT_EQ(d->getState(), DailyRouletteDialog::kIdle);
    h.frames(12);
    EXPECT_EQ(d->getCloseButton()->getOpacity(), 255);

    // A verification that fails: the notice 0.3 s later; OK and feedback both ask for the retry.
    h.tap(d->getSpinButton());
    failVerificationTwice([&] { EXPECT_EQ(d->getState(), DailyRouletteDialog::kBuying); });
    EXPECT_EQ(DesktopU::callsOf("retryRoulettePayment").size(), 2u);

    // The verified purchase: a reward past 32 bits, stopped by itself 3.00 to 4.99 s later.
    h.log().clear();
    DesktopU::native("androidRouletteVerifySuccess",
                     std::string(R"({"newCredits": 123, "stopIndex": 3, "reward": 8589934592})"));
    EXPECT_EQ(d->getState(), DailyRouletteDialog::kAccelerating);
    int frames = 0;
    while (!h.log().contains("stopAtIndex 3") && frames < 400) {
        h.frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 300);
    runToLanding(d);
    EXPECT_EQ(d->getWheel()->getRotation(), 315.0f);
    h.frames(120);
    EXPECT_EQ(d->getCoinLabel()->getString(), "$ 8,589,934,592");
    h.frames(3 * 60);
    ASSERT_NE(h.find<RouletteRespinDialog>(), nullptr);
    EXPECT_TRUE(shows("8589934592"));
    EXPECT_TRUE(shows("$ 19.99"));
    EXPECT_EQ(DesktopU::callsOf("buyRoulette").size(), 2u);
}

TEST_F(DailyRouletteDialogTest, AnAutomaticSpinCannotBeClosedFromItsEntranceOnAndAlwaysShowsItsPrize) {
    // The respin offer's verified purchase: paid and credited already, so it must be shown whole.
    dc()->isFreeRoulette = false;
    DailyRouletteDialog* d = DailyRouletteDialog::create(2, 5, 300000);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->getCloseButton()->isEnabled()) << "off before the dialog is even shown";
    d->show();
    // Taps on the close button at frames 1, 9 and 17 of the 18-frame entrance.
    for (int frame = 1; frame <= 17; frame += 8) {
        SCOPED_TRACE("entrance frame " + std::to_string(frame));
        h.frames(frame == 1 ? 1 : 8);
        h.tap(d->getCloseButton());
        ASSERT_EQ(wheel(), d);
        ASSERT_FALSE(d->isDismissing());
    }
    h.frames(30);
    ASSERT_EQ(wheel(), d);
    EXPECT_EQ(d->getState(), DailyRouletteDialog::kAccelerating) << "it spins by itself";
    EXPECT_TRUE(d->getPayButtons().empty());
    EXPECT_EQ(h.findByResource("click_here_arrow.png"), nullptr);
    h.tap(d->getCloseButton());

    runToLanding(d);
    EXPECT_EQ(d->getWheel()->getRotation(), 270.0f);
    EXPECT_EQ(m_accounts.count, 1) << "the balance is told to show the credited prize";
    h.frames(120);
    EXPECT_EQ(d->getCoinLabel()->getString(), "$ 300,000");
    h.frames(3 * 60 + 30);
    EXPECT_NE(h.find<RouletteRespinDialog>(), nullptr);
    EXPECT_TRUE(DesktopU::callsOf("buyRoulette").empty());
}

TEST_F(DailyRouletteDialogTest, ShortValueListsLeavePetalsEmptyAndAWheelWithoutOneCannotBeChosen) {
    dc()->rouletteValues = values(10, 7);
    dc()->dollarRoulettes.resize(5);
    DailyRouletteDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getPetalLabel(9)->getString(), "70");
    for (int i = 10; i < 16; ++i) EXPECT_EQ(d->getPetalLabel(i)->getString(), "") << "petal " << i;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tagged(37157 + i)->isEnabled()) << "wheel " << i;
    EXPECT_FALSE(tagged(37162)->isEnabled());
    h.tap(tagged(37162));
    EXPECT_EQ(d->getWheelIndex(), 0);

    // A paid list of three shows three petals.
    dc()->dollarRoulettes[4] = {1, 2, 3};
    h.tap(tagged(37161));
    h.frames(12);
    EXPECT_EQ(d->getPetalLabel(2)->getString(), "3");
    EXPECT_EQ(d->getPetalLabel(3)->getString(), "");
    EXPECT_EQ(d->getPriceLabel()->getString(), "$ 69.99");

    // Close only while idle, with a click either way.
    h.tap(d->getCloseButton());
    h.frames(30);
    EXPECT_EQ(wheel(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/click"});
}

}  // namespace
