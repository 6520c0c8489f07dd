// The prize-wheel button: hidden until the wheel's configuration has come, three failed attempts 5 s
// apart and no more, a fresh request after a free spin, the arrow's caption following the free-spin
// flag, the tap opening the wheel, and its mini wheel.
#include <string>

#include "LobbyDialogsFixture.h"
#include "art/Sprite.h"
#include "lobby/DailyRouletteDialog.h"
#include "lobby/DailyRoulleteBtn.h"
#include "lobby/LobbyRoulette.h"
#include "scene/Action.h"
#include "text/TextLabel.h"
#include "widgets/ZQButton.h"

using namespace lobby_dialogs_test;

namespace {

constexpr const char* kConfigPath = "/api/app/roullete.getRoullete";
const char* const kConfig =
    R"({"status": "ok", "result": {"roullete": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],
        "free_roulette": false, "nextFreeTime": 5000, "currentTime": 4000}})";

class DailyRoulleteBtnTest : public LobbyDialogTest {
protected:
    void SetUp() override {
        LobbyDialogTest::SetUp();
        h.director().setDrawingEnabled(false);  // nothing here looks at pixels
        m_answer = kConfig;
        server.on("GET", kConfigPath, [this](const Request&) { return Response::json(m_answer); });
    }
    DailyRoulleteBtn* add() {
        DailyRoulleteBtn* b = DailyRoulleteBtn::create();
        EXPECT_NE(b, nullptr);
        if (b) h.runningScene()->addChild(b);
        return b;
    }
    // Runs `frames` and one frame more that takes what they asked for; how many requests the server
    // has seen, counting one that last frame started.
    size_t after(int frames) {
        h.frames(frames);
        EXPECT_TRUE(h.settle());
        EXPECT_TRUE(h.waitIdle());
        return server.requestCount(kConfigPath);
    }

    std::string m_answer;
};

TEST_F(DailyRoulleteBtnTest, HiddenUntilAConfigurationComesAndAskedAgainAfterAFreeSpin) {
    DailyRoulleteBtn* b = add();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(after(0), 1u);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(dc()->rouletteValues.size(), 16u);
    EXPECT_EQ(dc()->rouletteCurrentTime, 4000);

    eng::Notifier::getInstance()->postNotification("DailyRoulleteSuceed");
    EXPECT_EQ(after(0), 2u);

    // A tap opens the wheel.
    ZQButton* tap = h.find<ZQButton>(b);
    ASSERT_NE(tap, nullptr);
    h.tap(tap);
    h.frames(30);
    EXPECT_NE(h.find<DailyRouletteDialog>(), nullptr);
}

TEST_F(DailyRoulleteBtnTest, ThreeFailedAttemptsFiveSecondsApartAndNoFourth) {
    struct Case {
        const char* what;
        std::string answer;
    };
    for (const Case& c :
         {Case{"not JSON", "<html>busy</html>"}, Case{"an error", R"({"status": "error"})"}}) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        m_answer = c.answer;
        DailyRoulleteBtn* b = add();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(after(0), 1u);
        for (size_t attempt = 2; attempt <= 3; ++attempt) {
            // The frame that brought the failure counts as the first of the 5.0 s: through the 299th
            // nothing is asked, the 300th asks (and the frame after it takes the answer).
            EXPECT_EQ(after(297), attempt - 1);
            EXPECT_EQ(after(1), attempt) << "5.0 s after the failure";
        }
        EXPECT_EQ(after(20 * 60), 3u);
        EXPECT_FALSE(b->isVisible());
        // A free spin still asks, whatever failed before.
        m_answer = kConfig;
        eng::Notifier::getInstance()->postNotification("DailyRoulleteSuceed");
        EXPECT_EQ(after(0), 4u);
        EXPECT_TRUE(b->isVisible());
        b->removeFromParent();
    }
}

TEST_F(DailyRoulleteBtnTest, TheArrowsCaptionFollowsTheFreeSpinFlagWithinASecond) {
    DailyRoulleteBtn* b = add();
    ASSERT_NE(b, nullptr);
    after(0);
    eng::Sprite* arrow = b->getArrow();
    EXPECT_EQ(arrow->getActionByTag(DailyRoulleteBtn::kArrowActionTag), nullptr)
        << "no free spin yet: the plain arrow";

    dc()->isFreeRoulette = true;
    h.frames(60);
    ASSERT_NE(arrow->getActionByTag(DailyRoulleteBtn::kArrowActionTag), nullptr);
    EXPECT_EQ(arrow->getResourceName(), "roulette_click_arrow.png");
    h.frames(3 * 60);
    EXPECT_EQ(arrow->getResourceName(), "roulette_free_arrow.png");

    dc()->isFreeRoulette = false;
    h.frames(60);
    h.frames(3 * 60);
    EXPECT_EQ(arrow->getResourceName(), "roulette_tryluck_arrow.png");
}

TEST_F(DailyRoulleteBtnTest, TheMiniWheelTurnsWithDecorativeValuesInThePrizeWheelsColours) {
    LobbyRoulette* wheel = LobbyRoulette::create();
    ASSERT_NE(wheel, nullptr);
    h.runningScene()->addChild(wheel);
    EXPECT_FLOAT_EQ(wheel->getScale(), 0.4f);
    ASSERT_EQ(LobbyRoulette::s_label_stroke_color.size(), 16u);
    EXPECT_EQ(LobbyRoulette::s_label_stroke_color[15], DailyRouletteDialog::label_stroke_color[15]);
    int petals = 0;
    for (eng::Node* petal : wheel->getInnerWheel()->getChildren()) {
        auto* label = dynamic_cast<eng::TextLabel*>(petal->getChildren().front());
        ASSERT_NE(label, nullptr);
        std::string digits;
        for (char ch : label->getString()) {
            if (ch != ',') digits += ch;
        }
        const long value = std::stol(digits);
        EXPECT_GE(value, 10000);
        EXPECT_LE(value, 199000);
        EXPECT_EQ(value % 1000, 0);
        EXPECT_EQ(label->getOutlineColor(), DailyRouletteDialog::label_stroke_color[petals]);
        ++petals;
    }
    EXPECT_EQ(petals, 16);
    wheel->startSpin();
    h.frames(120);
    EXPECT_NEAR(wheel->getInnerWheel()->getRotation(), 30.0f, 0.01f);
    wheel->removeFromParent();
}

}  // namespace
