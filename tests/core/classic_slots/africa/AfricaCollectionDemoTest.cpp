// Africa's ticket-collection event end to end against the demo lobby server as a process, its window
// two minutes long on the server's clock, which the test moves past the window's end rather than
// waiting for it: a player auto-spins, taps what asks for a tap, enters and leaves free spins, sees
// tickets fly to the display, lets the window run out and buys more time with gems; no error dialog,
// and the balance and gems shown are the server's.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/records/GetPlayerInfoAPI.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::DemoGuest;
using Clock = std::chrono::steady_clock;

constexpr int kWindowSeconds = 120;

class AfricaCollectionDemoTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // One frame of play and the player's answer to whatever asks for a tap; false once an error
    // dialog shows.
    bool play() {
        h.settle(0.005);
        if (h.find<ConnectionErrorDialog>()) return false;
        m_levelUpFrames = h.find<LevelUpDialog>() ? m_levelUpFrames + 1 : 0;
        if (m_levelUpFrames > 150) tapBackground();
        if (RateDialog* rate = h.find<RateDialog>()) {
            if (eng::Node* later = h.findByResource("ui/dialog/rate_game/later_btn.png", rate)) h.tap(later);
        }
        m_flying = m_flying || h.findByResource("africa_item_collection.png", m_machine->getAnimLayer());
        if (eng::Node* start = h.findByResource("ui/touch_to_start.png")) h.tap(start);
        const bool free = m_machine->spinState().status == StatusFreeSpin;
        m_leftFree = m_leftFree || (m_inFree && !free);
        m_inFree = free;
        // Free spins end in normal play: auto-spin again once the spin button is back.
        if (m_autoSpin && m_machine->spinState().status == StatusNormal &&
            m_machine->getBottomBar()->getSpinButton()->isEnabled() &&
            m_machine->getBottomBar()->getSpinButton()->isVisibleInTree() &&
            h.findAll<ClassicCollectionDialog>().empty())
            hold(m_machine->getBottomBar()->getSpinButton(), 72);
        for (ClassicCollectionDialog* dialog : h.findAll<ClassicCollectionDialog>()) {
            if (dialog->isDismissing()) continue;
            if (eng::Node* start = h.findByResource("africa_collection_start_button.png", dialog)) {
                m_windowBegan = Clock::now();
                h.tap(start);
            } else if (eng::Node* ok = h.findByResource("africa_collection_ok_button.png", dialog)) {
                h.tap(ok);
            } else if (dialog->isFinish() && dialog->canDismiss()) {
                tapBackground();
            } else if (eng::Node* use = h.findByResource("africa_collection_use_gem_button.png", dialog)) {
                if (!m_offered) m_firstOffer = Clock::now();
                m_offered = true;
                h.tap(use);
            }
        }
        return true;
    }
    // Plays until `done` holds (bounded); false when an error dialog showed or it never did.
    bool playUntil(const std::function<bool()>& done, int limit = 40000) {
        for (int i = 0; i < limit; ++i) {
            if (!play()) {
                ADD_FAILURE() << "an error dialog\n" << h.sceneTree();
                return false;
            }
            if (done()) return true;
        }
        return false;
    }
    void tapBackground() {
        h.touchDown(eng::Vec2(20, 20));
        h.touchUp(eng::Vec2(20, 20));
    }
    void hold(eng::Node* button, int frames) {
        const eng::Vec2 at = testing_support::Harness::centreOf(button);
        h.touchDown(at);
        h.frames(frames);
        h.touchUp(at);
    }
    size_t spins() const { return h.log().count("africa.spin?"); }
    size_t buys() const { return h.log().count("CollectionBuyTime API -> "); }

    DemoGuest guest{{"--seed", "21", "--collection-seconds", std::to_string(kWindowSeconds), "--clock-step",
                     std::to_string(kWindowSeconds + 2)}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
    eng::RefPtr<AfricaSlotsScene> m_machine;
    Clock::time_point m_windowBegan = Clock::now();
    int m_levelUpFrames = 0;
    bool m_flying = false;
    bool m_autoSpin = false;
    bool m_inFree = false;
    bool m_leftFree = false;
    bool m_offered = false;
    Clock::time_point m_firstOffer;
};

TEST_F(AfricaCollectionDemoTest, APlayerCollectsTicketsLetsTheWindowRunOutAndBuysTime) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("africa");
    ASSERT_EQ(info.gameId, 7);
    const std::int64_t gems = dc()->getGem();
    ASSERT_GE(gems, 10);

    m_machine = testing_support::openFromLoading<AfricaSlotsScene>(h, AfricaLoadingScene::scene(info));
    ASSERT_TRUE(m_machine) << h.sceneTree();
    EXPECT_FALSE(m_machine->ticketEvent()->getCollectionLayer()->isVisible())
        << "no window before the first spin";

    // Auto-spin (the spin button held past a second) until tickets have flown to the display and
    // free spins have come and gone.
    hold(m_machine->getBottomBar()->getSpinButton(), 72);
    ASSERT_EQ(m_machine->spinState().status, StatusAutoSpin);
    m_autoSpin = true;
    ASSERT_TRUE(playUntil([this] { return m_flying && m_leftFree && spins() >= 8; }, 200000))
        << spins() << " spins, tickets flown " << m_flying << ", free spins left " << m_leftFree;
    EXPECT_TRUE(m_machine->ticketEvent()->getCollectionLayer()->isVisible());

    // The auto-spin button held past a second stops it; the chain runs out.
    ASSERT_TRUE(
        playUntil([this] { return m_machine->getBottomBar()->getAutoSpinButton()->isVisibleInTree(); }));
    m_autoSpin = false;
    hold(m_machine->getBottomBar()->getAutoSpinButton(), 72);
    ASSERT_TRUE(playUntil([this] {
        return m_machine->getBottomBar()->getSpinButton()->isEnabled() &&
               m_machine->spinState().status == StatusNormal;
    }));

    // The window runs out on the server's clock while the player waits (the clock moved past its
    // end); the next spin says so and offers more time, which the player buys. On a machine slow
    // enough (a sanitizer's build under load) the play above outlasts the window: the offer then came
    // during auto-spin and was taken there, and the rule left to check is that it came only once the
    // window had run out.
    Clock::time_point windowEnd = m_windowBegan + std::chrono::seconds(kWindowSeconds);
    const bool offeredInPlay = m_offered;
    if (!offeredInPlay) {
        windowEnd = Clock::now();
        ASSERT_TRUE(guest.moveServerClock()) << "the server's clock did not move";
        h.tap(m_machine->getBottomBar()->getSpinButton());
    }
    ASSERT_TRUE(playUntil([this] { return buys() == 1 && !h.find<ClassicCollectionDialog>(); }));
    EXPECT_TRUE(m_offered);
    EXPECT_GE(m_firstOffer, windowEnd) << "more time is offered only once the window has run out";
    EXPECT_EQ(buys(), 1u);
    EXPECT_EQ(dc()->getGem(), gems - 10);
    EXPECT_TRUE(m_machine->ticketEvent()->getCollectionLayer()->isVisible());
    if (!offeredInPlay) {
        EXPECT_GT(m_machine->ticketEvent()->getCollectionSecondsLeft(), 590);
    }
    ASSERT_TRUE(playUntil([this] { return m_machine->getBottomBar()->getSpinButton()->isEnabled(); }));

    // What the machine shows is what the server holds.
    const std::int64_t shownCredits = m_machine->getBottomBar()->getCreditsLabel()->getValue();
    const std::int64_t shownGems = dc()->getGem();
    DemoGuest::Caller caller;
    ASSERT_TRUE(DemoGuest::send(h, GetPlayerInfoAPI::create(&caller, info), caller));
    EXPECT_EQ(dc()->getCoin(), shownCredits);
    EXPECT_EQ(dc()->getGem(), shownGems);
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
}

}  // namespace
