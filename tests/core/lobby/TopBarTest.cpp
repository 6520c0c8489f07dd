// The lobby's top bar: the balance counter's font by size, the level bar's share (bounded, and 0 for
// a level without a total), the earn-free button only when offered, the bonus area's countdown and
// collect swap, the balance counting up on "PAYMENT" and "updateAccount", and what each button
// tells the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "base/Clock.h"
#include "lobby/TopBar.h"
#include "scene/Scene.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

using testing_support::Harness;

// Every operation the bar calls, in order.
struct RecordingDelegate : TopBarDelegate {
    // Each override records its own name, so comparing the whole vector catches an extra or
    // missing call as well as a wrong one.
    void onBuyCoins() override { calls.push_back("onBuyCoins"); }
    void onBuyGems() override { calls.push_back("onBuyGems"); }
    void onPlay() override { calls.push_back("onPlay"); }
    void onHome() override { calls.push_back("onHome"); }
    void onSettings() override { calls.push_back("onSettings"); }
    void onEarnFree() override { calls.push_back("onEarnFree"); }
    void onProfile() override { calls.push_back("onProfile"); }
    void onCollectBonus() override { calls.push_back("onCollectBonus"); }
    std::vector<std::string> calls;
};

class TopBarTest : public ::testing::Test {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // The bar at the top of a running scene, as the lobby leaves it after its entrance.
    TopBar* build() {
        // The background's size is registered before the bar is created. The scene is run only the
        // first time, so one test can build several bars on it, and each earlier bar has to be
        // removed before the next is looked up by picture or text.
        eng::ArtManifest::getInstance().set("ui/lobby/lobbytop/top_bar_bg.png", eng::Size(1136, 90));
        if (!m_h.runningScene()) m_h.run(eng::Scene::create());
        TopBar* bar = TopBar::create(&m_delegate);
        if (!bar) return nullptr;
        bar->setPosition(eng::Vec2(480, 595));
        m_h.runningScene()->addChild(bar);
        return bar;
    }
    eng::Node* art(const std::string& name) { return m_h.findByResource(name); }
    // The picture is a child of its button, so the search finds the picture and steps up to the
    // parent. The result is null when the picture is absent or its parent is no ZQButton.
    ZQButton* button(const std::string& image) {
        eng::Node* picture = art(image);
        return picture ? dynamic_cast<ZQButton*>(picture->getParent()) : nullptr;
    }
    // Finds the label by the placeholder text, hidden or not. After the first tick the text
    // differs, so tests fetch the pointer once, before time runs, and keep it.
    eng::TextLabel* countdown() { return static_cast<eng::TextLabel*>(m_h.findByText(m_countdownText)); }
    // The bonus deadline this many seconds from the wall clock's now.
    static void bonusDueIn(int seconds) {
        // The deadline is in whole seconds and the fraction of the current second is dropped: at
        // 5,900 ms, a bonus due in 3 gives 5 + 3 = 8.
        dc()->bonuse_timeout = static_cast<int>(eng::WallClock::nowMs() / 1000) + seconds;
    }

    // Declared before the harness, so it is built first and destroyed last.
    testing_support::CoreHarness m_state;
    Harness m_h;
    RecordingDelegate m_delegate;
    std::string m_countdownText = "--:--:--";
};

TEST_F(TopBarTest, TheCounterFontShrinksAboveAHundredMillion) {
    struct Case {
        long long balance;
        float font;
        const char* text;
    };
    // The two balances sit on either side of the limit: exactly 100,000,000 keeps size 32 and one
    // coin more drops to 28. The balance is set before the bar is built and no frame runs in
    // between, so the counter must show it at once, without counting up.
    for (const Case& c : {Case{100000000, 32, "100,000,000"}, Case{100000001, 28, "100,000,001"}}) {
        SCOPED_TRACE(c.balance);
        dc()->setCoin(c.balance);
        TopBar* bar = build();
        ASSERT_NE(bar, nullptr);
        auto* counter = m_h.find<NumControl>(bar);
        ASSERT_NE(counter, nullptr);
        EXPECT_FLOAT_EQ(counter->getLabel()->getFontSize(), c.font);
        EXPECT_EQ(counter->getLabel()->getString(), c.text);
        bar->removeFromParent();
    }
}

TEST_F(TopBarTest, TheLevelBarShowsTheShareOfTheLevelWithinItsBounds) {
    struct Case {
        long long experience, levelMax;
        float percent;
    };
    // 1200 of 5000 is 24 percent. 6000 of 5000 would be 120 and is held at 100, negative
    // experience is held at 0, and a total of 0 or below gives 0 instead of a division.
    const Case cases[] = {{1200, 5000, 24},  {1200, 0, 0},    {1200, -5, 0},    {0, 5000, 0},
                          {6000, 5000, 100}, {-100, 5000, 0}, {5000, 5000, 100}};
    dc()->level = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.experience << " of " << c.levelMax);
        dc()->experience = c.experience;
        dc()->level_max_xp = c.levelMax;
        TopBar* bar = build();
        ASSERT_NE(bar, nullptr);
        auto* level = m_h.find<eng::ProgressBar>(bar);
        ASSERT_NE(level, nullptr);
        EXPECT_FLOAT_EQ(level->getPercentage(), c.percent);
        EXPECT_EQ(level->getType(), eng::ProgressBar::Type::Bar);
        // Midpoint x of 0 with a change rate of (1, 0) makes the fill grow from the left edge
        // along x only.
        EXPECT_EQ(level->getMidpoint(), eng::Vec2(0, 0));
        EXPECT_EQ(level->getBarChangeRate(), eng::Vec2(1, 0));
        eng::Node* label = m_h.findByText("LEVEL  5", bar);
        ASSERT_NE(label, nullptr);
        // Anchored at its right edge, so a longer level number extends to the left.
        EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(1, 0.5f));
        bar->removeFromParent();
    }
}

TEST_F(TopBarTest, TheEarnFreeButtonOnlyWhenOffered) {
    dc()->needShowFree = false;
    TopBar* bar = build();
    EXPECT_EQ(art("ui/lobby/lobbytop/earn_coin.png"), nullptr);
    // The flag is set before each build, so the second state gets a new bar, and the first one is
    // taken down to leave only one to search.
    bar->removeFromParent();

    dc()->needShowFree = true;
    build();
    ZQButton* earn = button("ui/lobby/lobbytop/earn_coin.png");
    ASSERT_NE(earn, nullptr);
    EXPECT_TRUE(earn->isVisible());
    EXPECT_EQ(earn->getPosition(), eng::Vec2(1020, -15));
}

TEST_F(TopBarTest, TheCountdownTurnsIntoTheCollectButtonThatSwapsPictureAndAmount) {
    // Set before the build; it is the amount looked up below as "$ 25,000".
    dc()->credits_to_award = 25000;
    TopBar* bar = build();
    ZQButton* collect = button("ui/lobby/lobbytop/bonus_btn.png");
    ASSERT_NE(collect, nullptr);
    eng::TextLabel* timer = countdown();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(collect->isVisible());
    EXPECT_FALSE(timer->isVisible()) << "both hidden until the first answer";

    // The deadline has to be in place before the call below, which shows the label and starts the
    // ticking.
    bonusDueIn(3);
    bar->setCollectBtnVisible(false);
    EXPECT_TRUE(timer->isVisible());
    // The placeholder stays until the first tick a second later, which shows 3 - 1 = 2 seconds.
    // The third tick reaches zero and swaps the label for the button without another call from the
    // lobby.
    EXPECT_EQ(timer->getString(), "--:--:--");
    m_h.advance(1.0);
    EXPECT_EQ(timer->getString(), "00:00:02");
    m_h.advance(1.0);
    EXPECT_EQ(timer->getString(), "00:00:01");
    EXPECT_FALSE(collect->isVisible());
    m_h.advance(1.0);
    EXPECT_TRUE(collect->isVisible()) << "ready by itself";
    EXPECT_FALSE(timer->isVisible());

    eng::Node* picture = art("ui/lobby/lobbytop/collect_text.png");
    eng::Node* amount = m_h.findByText("$ 25,000");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(amount->isVisible());
    // The amount shows first, then the two change places every 3 s: the picture appears at 3 s,
    // the amount at 6 s, the picture again at 9 s. Looking at 2.9 s and again 0.1 s later pins the
    // moment of each swap.
    for (int swap = 1; swap <= 3; ++swap) {
        m_h.advance(2.9);
        EXPECT_EQ(picture->isVisible(), swap % 2 == 0) << "before swap " << swap;
        m_h.advance(0.1);
        EXPECT_EQ(picture->isVisible(), swap % 2 == 1) << "swap " << swap;
        EXPECT_NE(picture->isVisible(), amount->isVisible());
    }

    bar->setBothInvisible();
    EXPECT_FALSE(collect->isVisible());
    EXPECT_FALSE(timer->isVisible());
}

TEST_F(TopBarTest, ASecondCountdownReplacesTheFirst) {
    TopBar* bar = build();
    eng::TextLabel* timer = countdown();
    ASSERT_NE(timer, nullptr);
    // The countdown starts at 0 s and again at 0.5 s. A surviving first timer would tick at 1.0 s,
    // while the second's own first tick comes at 1.5 s.
    bonusDueIn(10);
    bar->setCollectBtnVisible(false);
    m_h.advance(0.5);
    bar->setCollectBtnVisible(false);
    m_h.advance(0.5);
    EXPECT_EQ(timer->getString(), "--:--:--") << "the first second's tick is gone with the first timer";
    m_h.advance(0.5);
    // The expected text is worked out from the time left at this moment, so the check does not
    // depend on how the half seconds round.
    EXPECT_EQ(timer->getString(), Util::formatTimeout(dc()->getSpecialBonusTimeout()));
    const std::string shown = timer->getString();
    // This is 2.0 s, when the first timer would have ticked a second time.
    m_h.advance(0.5);
    EXPECT_EQ(timer->getString(), shown) << "one tick a second";
}

TEST_F(TopBarTest, PaymentsAndAccountChangesCountTheBalanceUp) {
    for (const char* notice : {"PAYMENT", "updateAccount"}) {
        SCOPED_TRACE(notice);
        dc()->setCoin(1000);
        // The reference keeps the bar and its counter alive after removeFromParent, so the counter
        // can still be read at the end of the loop.
        eng::RefPtr<TopBar> bar = build();
        NumControl* counter = m_h.find<NumControl>(bar.get());
        ASSERT_NE(counter, nullptr);
        // The balance changes before the notice is posted, because the notice carries no amount
        // and the bar must read the shared balance.
        dc()->setCoin(4000);
        eng::Notifier::getInstance()->postNotification(notice);
        // The rise of 3,000 over thirty steps is about 100 a step, so after three frames the
        // counter has only just left 1,000.
        m_h.frames(3);
        EXPECT_GT(counter->getShownValue(), 1000);
        EXPECT_LT(counter->getShownValue(), 4000) << "counts, does not jump";
        // Thirty steps, one each third frame.
        m_h.advance(1.5);
        EXPECT_EQ(counter->getLabel()->getString(), "4,000");

        // Off the stage the bar hears nothing more.
        bar->removeFromParent();
        dc()->setCoin(9000);
        eng::Notifier::getInstance()->postNotification(notice);
        m_h.advance(1.5);
        EXPECT_EQ(counter->getShownValue(), 4000);
    }
}

TEST_F(TopBarTest, EachButtonClicksAndTellsTheLobby) {
    struct Case {
        const char* image;
        const char* operation;
    };
    const Case cases[] = {{"ui/lobby/lobbytop/buy_btn.png", "onBuyCoins"},
                          {"ui/lobby/lobbytop/bonus_btn.png", "onCollectBonus"},
                          {"ui/lobby/lobbytop/option_btn.png", "onSettings"},
                          {"ui/lobby/lobbytop/home_btn.png", "onHome"},
                          {"ui/lobby/lobbytop/earn_coin.png", "onEarnFree"}};
    dc()->needShowFree = true;
    TopBar* bar = build();
    // The collect button starts hidden and has to show before it can be tapped.
    bar->setCollectBtnVisible(true);
    ZQButton* home = button("ui/lobby/lobbytop/home_btn.png");
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isVisible()) << "the home button waits hidden under the options button";
    EXPECT_EQ(home->getPosition(), button("ui/lobby/lobbytop/option_btn.png")->getPosition());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        m_delegate.calls.clear();
        ZQButton* tapped = button(c.image);
        ASSERT_NE(tapped, nullptr);
        // The options button covers the home button; only one of them shows at a time.
        home->setVisible(tapped == home);
        button("ui/lobby/lobbytop/option_btn.png")->setVisible(tapped != home);
        // Counting the sounds before the tap lets the check below demand exactly one new sound per
        // tap.
        const size_t before = m_h.audioCalls().size();
        m_h.tap(tapped);
        const std::vector<eng::AudioCall> audio = m_h.audioCalls();
        ASSERT_EQ(audio.size(), before + 1);
        EXPECT_EQ(audio.back().file, "sound/click.mp3");
        EXPECT_EQ(m_delegate.calls, std::vector<std::string>{c.operation});
    }
    EXPECT_TRUE(m_h.log().contains("earnFree"));

    // Without a delegate a tap only clicks.
    TopBar* alone = TopBar::create(nullptr);
    ASSERT_NE(alone, nullptr);
    // The old bar goes first, so that the button found below belongs to the bar without a
    // delegate. An empty call list then shows that the tap reached nobody.
    bar->removeFromParent();
    alone->setPosition(eng::Vec2(480, 595));
    m_h.runningScene()->addChild(alone);
    m_delegate.calls.clear();
    m_h.tap(button("ui/lobby/lobbytop/buy_btn.png"));
    EXPECT_TRUE(m_delegate.calls.empty());
}

}  // namespace
