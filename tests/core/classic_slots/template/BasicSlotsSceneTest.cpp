// The base machine scene through the test machine: its bottom bar as it opens, the buttons and the
// reel area with their timings, its life on the stage with the tournament panels and notices, the
// offers when coins run short, and the credits, win, level, diamond and win-line displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../slots_scene/SceneFixture.h"
#include "ArtFixtures.h"
#include "classic_slots/celebrations/LevelDiamond.h"
#include "dialog/AdsDialog.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/FirstPaymentDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "dialog/RateDialog.h"
#include "dialog/StoreDialog.h"
#include "input/Keypad.h"
#include "match/MatchLayer.h"
#include "match/MatchMgr.h"
#include "match/PromptBox.h"
#include "match/SunmPromptBox.h"
#include "match/TBXQuickMatchLayer.h"
#include "match/TourStartDialog.h"
#include "services/Notifier.h"

using namespace slots_scene_test;

namespace {

class BasicSlotsSceneTest : public SceneTest {
protected:
    // The bar's background gets its size from the manifest, so tests can lay the bar out without
    // the real picture. It has to be set before a test opens the machine.
    BasicSlotsSceneTest() { eng::ArtManifest::getInstance().set("bottom_bar_bg.png", eng::Size(960, 140)); }

    eng::Vec2 at(eng::Node* node) { return testing_support::Harness::centreOf(node); }
    // Down on the button, `held` frames, up on it.
    void press(eng::Node* button, int held) {
        h.touchDown(at(button));
        h.frames(held);
        h.touchUp(at(button));
    }
    // Counts dialogs of whatever kind, for tests that care how many opened and not which.
    int dialogs() { return static_cast<int>(h.findAll<Dialog>().size()); }
};

// --- set-up

TEST_F(BasicSlotsSceneTest, TheBottomBarOpensOnThePlayersStateAndTheSharedBet) {
    // The level bar shows experience over goal, 1200 / 5000 = 24 percent. The total bet is the
    // chosen denomination times 40, so 1,000 stands for 25 and 4,000 for 100.
    open();
    EXPECT_EQ(m_machine->getBottomBar()->getLevelLabel()->getString(), "LV 3");
    EXPECT_FLOAT_EQ(m_machine->getBottomBar()->getLevelProgress()->getPercentage(), 24);
    EXPECT_EQ(m_machine->getBottomBar()->getCreditsLabel()->getString(), "$ 1,000,000");
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "1,000");
    EXPECT_EQ(m_machine->getBottomBar()->getWinLabel()->getString(), "$ 0");
    EXPECT_EQ(m_machine->getBottomBar()->getLobbyButton()->getContentSize(), eng::Size(80, 60));
    EXPECT_EQ(m_machine->getBottomBar()->getLobbyButton()->getPosition(), eng::Vec2(900, 595));
    EXPECT_EQ(m_machine->spinState().status, StatusNormal);
    EXPECT_EQ(m_machine->getShowType(), ShowTypeSpin);
    EXPECT_TRUE(m_machine->getBottomBar()->getSpinButton()->isVisible());
    EXPECT_FALSE(m_machine->getBottomBar()->getStopButton()->isVisible());
    EXPECT_FALSE(m_machine->getOffers()->getHappyButton()->isVisible());

    m_machine->setBetIndex(2);
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "4,000");
    // There is no eighth bet. The index is logged and the display returns to 1,000, the bet it
    // opened on.
    m_machine->setBetIndex(7);
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "1,000");
    EXPECT_TRUE(h.log().contains("setBetIndex -> 7"));
}

// The label is the end time less the server time: 4600 - 1000 = 3600 s, shown as 01:00:00. The
// scene itself moves the shared server time on by one each second.
TEST_F(BasicSlotsSceneTest, TheHappyHourButtonCountsDownAndGoesAtItsEnd) {
    dc()->isHappyTime = true;
    dc()->serverTime = 1000;
    dc()->happyBeginTime = 500;
    dc()->happyEndTime = 4600;
    open();
    EXPECT_TRUE(m_machine->getOffers()->getHappyButton()->isVisible());
    EXPECT_EQ(m_machine->getOffers()->getHappyLabel()->getString(), "01:00:00");
    h.frames(60);
    EXPECT_EQ(m_machine->getOffers()->getHappyLabel()->getString(), "00:59:59");
    EXPECT_EQ(dc()->serverTime, 1001);
    // Two seconds before the end. After one second 1 s is left and the button stays; after the
    // next nothing is left, so the button goes and the shared flag is cleared with it.
    dc()->serverTime = 4598;
    h.frames(60);
    EXPECT_TRUE(m_machine->getOffers()->getHappyButton()->isVisible());
    h.frames(60);
    EXPECT_FALSE(m_machine->getOffers()->getHappyButton()->isVisible());
    EXPECT_FALSE(dc()->isHappyTime);
}

TEST_F(BasicSlotsSceneTest, TheCoverShowsTheMachinesIconUntilDismissed) {
    open();
    m_machine->showCover(machine());
    // Called twice on purpose: the scene must replace the cover it has and not stack another,
    // which would stay behind after a dismissal.
    m_machine->showCover(machine());
    eng::Layer* cover = m_machine->getCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getZOrder(), 100);
    EXPECT_NE(h.findByResource("ui/loading_bg.png", cover), nullptr);
    EXPECT_NE(h.findByResource("icon_slots_africa.png", cover), nullptr);
    auto* loading = static_cast<eng::TextLabel*>(h.findByText("LOADING...", cover));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getPosition(), eng::Vec2(480, 170));
    EXPECT_TRUE(loading->hasShadow());
    int covers = 0;
    for (eng::Node* child : m_machine->getChildren()) covers += child->getZOrder() == 100;
    EXPECT_EQ(covers, 1) << "a second cover replaces the first";
    m_machine->dismissCover();
    EXPECT_EQ(m_machine->getCover(), nullptr);
    EXPECT_EQ(cover->getParent(), nullptr);
    // Dismissing when no cover is up does nothing, so callers need not check first.
    m_machine->dismissCover();
}

TEST_F(BasicSlotsSceneTest, NoticesOpenTheirDialogs) {
    open();
    EXPECT_FALSE(m_machine->checkMaintenance());
    dc()->isMaintance = true;
    dc()->maintanceTime = 600;
    // The check both answers and opens the dialog, so calling it just to ask has a visible effect.
    EXPECT_TRUE(m_machine->checkMaintenance());
    EXPECT_NE(h.find<MaintenanceDialog>(), nullptr);

    m_machine->showRate();
    ASSERT_NE(h.find<RateDialog>(), nullptr);
    EXPECT_EQ(h.find<RateDialog>()->getKind(), RateDialogNormal);
    // Removed so that the next search can find only a newly opened one.
    h.find<RateDialog>()->removeFromParent();
    dc()->setRated();
    m_machine->showRate();
    EXPECT_EQ(h.find<RateDialog>(), nullptr) << "rated for this version";

    m_machine->showBuyTimeNoGems();
    EXPECT_EQ(played("sound/you_need_more_gems.mp3"), 1);
    auto stores = h.findAll<StoreDialog>();
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]->getKind(), StoreDialogTypeGems);

    // The sender is null here, so the handler must not depend on which button called it.
    m_machine->getOffers()->happyAction(nullptr);
    EXPECT_NE(h.find<HappyTimeDialog>(), nullptr);
    m_machine->getOffers()->showTourStartDialog(m_machine->getGameInfo());
    EXPECT_NE(h.find<TourStartDialog>(), nullptr);

    // The inner lists are columns of the matrix, so a printed line takes one value from each: 1
    // and 4 in the first line, 3 and 6 in the last.
    BasicSlotsScene::printMatrix({{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(h.log().contains("1 -- 4 -- "));
    EXPECT_TRUE(h.log().contains("3 -- 6 -- "));
    EXPECT_TRUE(h.log().contains("-----MATRIX------"));
}

// --- input

TEST_F(BasicSlotsSceneTest, TheSpinButtonTapsHoldsAndDrags) {
    // One row for each way of using the spin button. The last fields are how often each sound
    // plays, how many dialogs open and which button shows afterwards.
    struct Case {
        const char* what;
        long coins;
        int holdFrames;  // -1: dragged off and released outside
        std::vector<std::string> calls;
        int spinSounds, bees, noCoins, offers;
        int showType;
    };
    // A hold counts from one second, so 18 frames is a tap and 72 a hold. The opening bet costs
    // 1,000, so 999 coins are one short: the tap still makes the spin sound, but the machine hears
    // nothing and an offer opens.
    const std::vector<Case> cases = {
        {"tap", 1000000, 18, {"onSpin"}, 1, 0, 0, 0, ShowTypeSpin},
        {"hold", 1000000, 72, {"onStartAutoSpin"}, 0, 1, 0, 0, ShowTypeAutoSpin},
        {"drag off", 1000000, -1, {}, 0, 0, 0, 0, ShowTypeSpin},
        {"tap, 999 coins", 999, 18, {}, 1, 0, 1, 1, ShowTypeSpin},
        {"hold, 999 coins", 999, 72, {}, 0, 0, 1, 1, ShowTypeSpin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the machine opens, so that it starts with these coins.
        dc()->setCoin(c.coins);
        open();
        m_machine->showBetRange();
        ZQButton* spin = m_machine->getBottomBar()->getSpinButton();
        if (c.holdFrames < 0) {
            // After the drag the test waits 90 frames, half as long again as a hold needs, to show
            // that the hold timer stops when the finger leaves the button.
            h.drag(at(spin), at(spin) + eng::Vec2(0, 300), 10, true);
            h.frames(90);
        } else {
            h.touchDown(at(spin));
            // The wait is split at frame 60 so that the sound can be checked at exactly one
            // second, with the finger still down.
            h.frames(std::min(c.holdFrames, 60));
            if (c.holdFrames > 60) {
                EXPECT_EQ(played("sound/bee.mp3"), c.bees) << "the hold acts at one second";
                h.frames(c.holdFrames - 60);
            }
            // The release after a hold must not add a spin; the call list below would show an
            // extra "onSpin".
            h.touchUp(at(spin));
            h.frames(1);
        }
        std::vector<std::string> machineCalls = calls();
        machineCalls.erase(machineCalls.begin());  // preLoadingResources
        EXPECT_EQ(machineCalls, c.calls);
        EXPECT_EQ(played("sound/spin.mp3"), c.spinSounds);
        EXPECT_EQ(played("sound/bee.mp3"), c.bees);
        EXPECT_EQ(played("sound/you_need_more_coins.mp3"), c.noCoins);
        EXPECT_EQ(dialogs(), c.offers);
        EXPECT_EQ(m_machine->getShowType(), c.showType);
        EXPECT_EQ(m_machine->getBottomBar()->getAutoSpinButton()->isVisible(),
                  c.showType == ShowTypeAutoSpin);
        // The bet list closes on a tap, even one that cannot be paid for. A hold or a drag leaves
        // it open.
        EXPECT_EQ(m_machine->isShowBetRange(), c.spinSounds == 0) << "a tap closes the bet list";
    }
}

// A short press spins through onAutoSpin. A hold ends auto-spin at one second, while the finger is
// still down, and brings the spin button back.
TEST_F(BasicSlotsSceneTest, TheAutoSpinButtonTapsAndHoldsBackToTheSpinButton) {
    open();
    m_machine->showAutoSpin();
    press(m_machine->getBottomBar()->getAutoSpinButton(), 10);
    EXPECT_EQ(count("onAutoSpin"), 1);
    EXPECT_EQ(played("sound/bee.mp3"), 0);
    h.touchDown(at(m_machine->getBottomBar()->getAutoSpinButton()));
    h.frames(60);
    EXPECT_EQ(played("sound/bee.mp3"), 1);
    EXPECT_EQ(count("onStopAutoSpin"), 1);
    EXPECT_EQ(m_machine->getShowType(), ShowTypeSpin);
    EXPECT_TRUE(m_machine->getBottomBar()->getSpinButton()->isVisible());
    // By now the auto-spin button is hidden, but the finger still comes up where it stood.
    h.touchUp(at(m_machine->getBottomBar()->getAutoSpinButton()));
    EXPECT_EQ(count("onAutoSpin"), 1) << "the release after the hold adds nothing";
}

// The reel area is one large button that passes a tap on to whichever main button is showing.
// Unlike the spin button itself it makes no sound and leaves the bet list open.
TEST_F(BasicSlotsSceneTest, TheReelAreaActsForTheMainButtonShownWhenItIsEnabled) {
    struct Case {
        int showType;
        const char* call;
    };
    const std::vector<Case> cases = {{ShowTypeSpin, "onSpin"},
                                     {ShowTypeAutoSpin, "onAutoSpin"},
                                     {ShowTypeStop, "onStop"},
                                     {ShowTypeFreeSpin, "onFreeSpin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The machine opens anew for each case, so the call counts below start from nothing.
        open();
        m_machine->showBetRange();
        switch (c.showType) {
            case ShowTypeAutoSpin:
                m_machine->showAutoSpin();
                break;
            case ShowTypeStop:
                m_machine->showStop();
                break;
            case ShowTypeFreeSpin:
                m_machine->showFreeSpin();
                break;
            default:
                m_machine->showSpin();
                break;
        }
        ZQButton* shown = c.showType == ShowTypeSpin       ? m_machine->getBottomBar()->getSpinButton()
                          : c.showType == ShowTypeAutoSpin ? m_machine->getBottomBar()->getAutoSpinButton()
                          : c.showType == ShowTypeStop     ? m_machine->getBottomBar()->getStopButton()
                                                           : m_machine->getBottomBar()->getFreeSpinButton();
        m_machine->getBottomBar()->bgSpinAction(nullptr);
        EXPECT_EQ(count(c.call), 1);
        EXPECT_EQ(effects(), 0) << "the reel area is silent";
        EXPECT_TRUE(m_machine->isShowBetRange()) << "the bet list stays open";
        // Disabled and hidden are tried separately: first shown but disabled, then enabled but
        // hidden. Either one must block the tap.
        shown->setEnabled(false);
        m_machine->getBottomBar()->bgSpinAction(nullptr);
        shown->setEnabled(true);
        shown->setVisible(false);
        m_machine->getBottomBar()->bgSpinAction(nullptr);
        EXPECT_EQ(count(c.call), 1) << "a disabled or hidden button takes no tap";
    }
    // Through a real tap on the area.
    open();
    h.tap(m_machine->getBottomBar()->getReelAreaButton());
    EXPECT_EQ(count("onSpin"), 1);
}

TEST_F(BasicSlotsSceneTest, ThePayTableClosesTheBetListAndAsksForHelp) {
    open();
    m_machine->showBetRange();
    // The pay table acts on the press, not the release, so everything is checked before the finger
    // comes up.
    h.touchDown(at(m_machine->getBottomBar()->getPaytableButton()));
    EXPECT_FALSE(m_machine->isShowBetRange());
    EXPECT_EQ(played("sound/click.mp3"), 1);
    EXPECT_EQ(count("onHelp"), 1);
    h.touchUp(at(m_machine->getBottomBar()->getPaytableButton()));
}

TEST_F(BasicSlotsSceneTest, TheLobbyButtonAndTheBackKeyGoToTheMachineList) {
    open();
    // The lobby button too acts on the press. The slide begins one frame later and takes 12, so
    // the list shows in the 13th frame.
    h.touchDown(at(m_machine->getBottomBar()->getLobbyButton()));
    EXPECT_EQ(played("sound/click.mp3"), 1);
    EXPECT_EQ(count("onToLobby"), 1);
    h.frames(1);  // the slide starts in the next frame's scene step
    h.frames(11);
    EXPECT_FALSE(onMachineList()) << "the slide takes 12 frames";
    h.frames(1);
    EXPECT_TRUE(onMachineList());
}

TEST_F(BasicSlotsSceneTest, TheBackKeyWaitsForTheEntranceAndATenthOfASecond) {
    // Unlike open, enter leaves the entrance under way, so the frames can be counted from its
    // start.
    enter();
    h.frames(35);
    h.back();
    EXPECT_EQ(count("onToLobby"), 0) << "during the entrance";
    h.frames(1);  // the cross-fade's 36th frame: the entrance has finished
    h.frames(5);
    // Five frames after the entrance is just under a tenth of a second, which is six. The next
    // frame makes the key live.
    h.back();
    EXPECT_EQ(count("onToLobby"), 0) << "within a tenth of a second of the entrance";
    h.frames(1);
    h.back();
    EXPECT_EQ(count("onToLobby"), 1);
    // One click for three presses so far: a press that is refused makes no sound either.
    EXPECT_EQ(played("sound/click.mp3"), 1);
    h.back();
    EXPECT_EQ(count("onToLobby"), 1) << "the key is off once pressed";
    h.frames(13);
    EXPECT_TRUE(onMachineList());
}

TEST_F(BasicSlotsSceneTest, LeavingDuringTheEntranceLeavesNoObserverOrTimerBehind) {
    enter();
    h.frames(9);
    // The lobby button works during the entrance, unlike the back key. Leaving this early must
    // still undo whatever entering has set up.
    h.tap(m_machine->getBottomBar()->getLobbyButton());
    EXPECT_EQ(count("onToLobby"), 1);
    h.frames(13);
    EXPECT_TRUE(onMachineList());
    // Covers the payment and account changes as well as the two notices about the tournament
    // panel. An observer left here would be called for a scene that has gone.
    for (const char* name : {"PAYMENT", "updateAccount", MatchLayer::kDismissed, MatchMgr::kShouldDismiss}) {
        EXPECT_EQ(eng::Notifier::getInstance()->observerCount(name), 0u) << name;
    }
    // No timer or action may remain for nodes that are off the stage.
    EXPECT_TRUE(h.orphanedWork().empty());
}

// Leaving must hold against three things: timers already running, calls that would enable controls
// again, and handlers called directly.
TEST_F(BasicSlotsSceneTest, OnceLeavingNoControlAnswersAndNoPressOrHoldReachesTheMachine) {
    open();
    SlotsBottomBar* bar = m_machine->getBottomBar();
    SlotsOffers* offers = m_machine->getOffers();
    // Three holds under way: each would act at one second, inside the slide to the machine list.
    h.touchDown(at(bar->getSpinButton()));
    bar->touchDownAutoSpinAction(nullptr);
    bar->touchDownTotalBetAction(nullptr);
    // At 50 frames the holds have 10 left to run, so they would come due during the slide, after
    // leaving has begun.
    h.frames(50);
    m_machine->onToLobby();
    EXPECT_TRUE(m_machine->isLeaving());
    const std::vector<ZQButton*> controls = {
        bar->getSpinButton(),     bar->getAutoSpinButton(), bar->getStopButton(),  bar->getFreeSpinButton(),
        bar->getTotalBetButton(), bar->getPaytableButton(), bar->getLobbyButton(), bar->getReelAreaButton(),
        offers->getHappyButton(), offers->getDoubleButton()};
    // Each of these normally enables or shows a control. Once the scene is leaving they must not
    // bring one back, or a tap during the slide would start something new.
    m_machine->unlockSpin(0);
    m_machine->unlockFreeSpin(0);
    m_machine->releaseBet();
    m_machine->dismissBetRange();
    m_machine->showDouble();
    for (size_t i = 0; i < controls.size(); ++i) EXPECT_FALSE(controls[i]->isEnabled()) << "control " << i;
    EXPECT_FALSE(offers->getDoubleButton()->isVisible());
    // This takes the holds to frame 61, just past one second, with the slide still running.
    h.frames(11);
    h.touchUp(at(bar->getSpinButton()));
    EXPECT_FALSE(m_machine->isShowBetRange()) << "the held total bet opens nothing";
    h.frames(2);
    ASSERT_TRUE(onMachineList());

    // Presses that reach the handlers all the same.
    bar->showStop();
    bar->bgSpinAction(nullptr);
    bar->stopAction(nullptr);
    bar->freeSpinAction(nullptr);
    bar->helpAction(nullptr);
    bar->lobbyAction(nullptr);
    bar->touchUpInsideAutoSpinAction(nullptr);
    bar->touchUpInsideTotalBetAction(nullptr);
    offers->happyAction(nullptr);
    offers->doubleAction(nullptr);
    // What the machine may hear: its set-up, the one leave and its clean-up. Another call would
    // mean that a hold or a handler got through.
    const std::vector<std::string> quiet = {"preLoadingResources", "onToLobby", "unloadResource"};
    for (const std::string& call : calls()) {
        EXPECT_TRUE(std::find(quiet.begin(), quiet.end(), call) != quiet.end())
            << "the machine heard " << call;
    }
    // Still one, although the lobby handler was called again above.
    EXPECT_EQ(count("onToLobby"), 1);
    EXPECT_EQ(effectFiles(), std::vector<std::string>{"sound/click.mp3"}) << "the lobby button's click only";
    EXPECT_FALSE(m_machine->isShowBetRange());
    EXPECT_EQ(dialogs(), 0);
}

TEST_F(BasicSlotsSceneTest, UnlocksWaitTheirDelayAndStripsEndAtTheFirstNonPositive) {
    open();
    m_machine->lockSpin();
    EXPECT_FALSE(m_machine->getBottomBar()->getTotalBetButton()->isEnabled());
    // A delay this small counts as none for the spin controls, which are enabled before the call
    // returns.
    m_machine->unlockSpin(0.00005f);
    EXPECT_TRUE(m_machine->getBottomBar()->getSpinButton()->isEnabled());
    EXPECT_TRUE(m_machine->getBottomBar()->getPaytableButton()->isEnabled());
    m_machine->lockSpin();
    m_machine->unlockSpin(0.5f);
    h.frames(29);
    EXPECT_FALSE(m_machine->getBottomBar()->getSpinButton()->isEnabled());
    h.frames(1);
    EXPECT_TRUE(m_machine->getBottomBar()->getSpinButton()->isEnabled());
    EXPECT_TRUE(m_machine->getBottomBar()->getTotalBetButton()->isEnabled());
    m_machine->lockFreeSpin();
    // The same tiny delay behaves differently for free spins: the button is enabled in the next
    // frame, not inside the call.
    m_machine->unlockFreeSpin(0.00005f);
    EXPECT_FALSE(m_machine->getBottomBar()->getFreeSpinButton()->isEnabled());
    h.frames(1);
    EXPECT_TRUE(m_machine->getBottomBar()->getFreeSpinButton()->isEnabled());
    // The first argument does not appear in the result; the ids follow it and end at the first
    // value that is zero or below. With 2, -1, 4 the 4 is lost, because reading stops at -1.
    EXPECT_EQ(BasicSlotsScene::createOrders(3, 3, 5, 7, 0), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(BasicSlotsScene::createOrders(1, 2, -1, 4), (std::vector<int>{2}));
    EXPECT_TRUE(BasicSlotsScene::createOrders(1).empty());
}

// --- life on the stage

TEST_F(BasicSlotsSceneTest, PaymentsAlwaysReachTheCreditsAndOtherChangesOutsideViewMode) {
    open();
    // In view mode an account change leaves the credits display alone, while a payment still
    // updates it from the shared coins.
    m_machine->setViewMode(true);
    dc()->setCoin(2000000);
    eng::Notifier::getInstance()->postNotification("updateAccount");
    EXPECT_EQ(m_machine->getBottomBar()->getCreditsLabel()->getValue(), 1000000)
        << "view mode keeps the display";
    eng::Notifier::getInstance()->postNotification("PAYMENT");
    EXPECT_EQ(m_machine->getBottomBar()->getCreditsLabel()->getValue(), 2000000);
    m_machine->setViewMode(false);
    dc()->setCoin(3000000);
    eng::Notifier::getInstance()->postNotification("updateAccount");
    EXPECT_EQ(m_machine->getBottomBar()->getCreditsLabel()->getValue(), 3000000);

    // Keeps the machine alive after it has left the stage, so that its label can be read. The
    // unchanged value then shows that it stopped listening on leaving, not on being destroyed.
    eng::RefPtr<TestMachineScene> keep(m_machine);
    h.director().replaceScene(eng::Scene::create());
    h.frames(1);
    dc()->setCoin(4000000);
    eng::Notifier::getInstance()->postNotification("PAYMENT");
    eng::Notifier::getInstance()->postNotification("updateAccount");
    EXPECT_EQ(keep->getBottomBar()->getCreditsLabel()->getValue(), 3000000)
        << "off the stage it hears neither";
}

TEST_F(BasicSlotsSceneTest, TheTournamentPanelsFollowTheMachineAndTheLobbySwitches) {
    // Three switches go in and four panels come out. A tournament takes precedence over quick
    // matches, and the winners' notices need quick matches to be on as well.
    struct Case {
        const char* what;
        bool tournament, quick, notify;
        bool panel, strip, quickPanel, winners;
    };
    const std::vector<Case> cases = {
        {"tournament", true, false, false, true, true, false, false},
        {"tournament, quick matches on", true, true, true, true, true, false, false},
        {"quick matches", false, true, false, false, false, true, false},
        {"quick matches with winners", false, true, true, false, false, true, true},
        {"neither", false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machine().hasTournament = c.tournament;
        dc()->tbxQuickMatchOn = c.quick;
        dc()->tbxQuickNotificationOn = c.notify;
        // Cleared for each case, since the checks below look for lines that an earlier case may
        // have written.
        h.log().clear();
        open();
        MatchLayer* panel = h.find<MatchLayer>();
        EXPECT_EQ(panel != nullptr, c.panel);
        EXPECT_EQ(m_machine->getMatchPanels()->getMatchLayer(), panel);
        if (panel) {
            // Closed, the panel's x is minus half its width. This is also its root position, the
            // place it returns to when it closes.
            EXPECT_EQ(panel->getPosition(), eng::Vec2(-MatchLayer::kWidth / 2, 320));
            EXPECT_EQ(panel->getRootPosition(), panel->getPosition());
            EXPECT_EQ(panel->getZOrder(), 10);
            EXPECT_EQ(panel->getGameId(), 7);
        }
        PromptBox* strip = h.find<PromptBox>();
        EXPECT_EQ(strip != nullptr, c.strip);
        if (strip) {
            // Above the top of the 640 px high stage by the strip's own height and 50 more, so it
            // starts out of view.
            EXPECT_EQ(strip->getPosition(), eng::Vec2(480, 640 + PromptBox::kHeight + 50));
            EXPECT_EQ(strip->getZOrder(), 10);
            EXPECT_TRUE(h.log().contains("this->m_gameInfo.gameId 7"));
        }
        TBXQuickMatchLayer* quick = h.find<TBXQuickMatchLayer>();
        EXPECT_EQ(quick != nullptr, c.quickPanel);
        EXPECT_EQ(h.log().contains("putQuickMatchLayer"), c.quickPanel);
        if (quick) {
            EXPECT_EQ(quick->getPosition(), eng::Vec2(-TBXQuickMatchLayer::kWidth / 2, 320));
            EXPECT_EQ(quick->getRootPosition(), quick->getPosition());
            EXPECT_EQ(quick->getZOrder(), 10);
        }
        auto* winners = h.find<Sunmarsh::SunmPromptBox>();
        EXPECT_EQ(winners != nullptr, c.winners);
        if (winners) {
            EXPECT_EQ(winners->getMatchType(), tbx_match);
            // Anchored at its bottom edge and placed at 640, so it stands just above the stage.
            EXPECT_EQ(winners->getAnchorPoint(), eng::Vec2(0.5f, 0));
            EXPECT_EQ(winners->getPosition(), eng::Vec2(480, 640));
        }
        MatchMgr* watcher = h.find<MatchMgr>();
        ASSERT_NE(watcher, nullptr) << "the watcher is always there";
        EXPECT_FALSE(watcher->isVisible());
        EXPECT_EQ(watcher->getGameInfo().gameId, 7);
    }
}

TEST_F(BasicSlotsSceneTest, TheBetListClosesTheTournamentPanelWhichGoesWhenTheTournamentEnds) {
    machine().hasTournament = true;
    // A running board, so that the opened panel stays.
    server.setDefault(testing_support::MachineServer::tourPath("/leaderboards/tournament/game/" +
                                                               std::to_string(machine().gameId)),
                      testnet::Response::json(R"({"status":"ok"})"));
    open();
    MatchLayer* panel = m_machine->getMatchPanels()->getMatchLayer();
    ASSERT_NE(panel, nullptr);
    const eng::Vec2 root = panel->getRootPosition();
    // Opening takes 30 frames and moves the panel right by its width less 6 px.
    panel->showLayer();
    h.frames(30);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(root.x + MatchLayer::kWidth - 6, root.y));
    m_machine->showBetRange();
    // The panel counts as closed as soon as the slide back begins, not when it ends 30 frames
    // later.
    EXPECT_FALSE(panel->isOpen());
    h.frames(29);
    EXPECT_NE(panel->getPosition(), root);
    h.frames(1);
    EXPECT_EQ(panel->getPosition(), root);

    // Removal is immediate, without a slide, and the reference held by the panels object must go
    // with it.
    eng::Notifier::getInstance()->postNotification(MatchMgr::kShouldDismiss);
    EXPECT_EQ(m_machine->getMatchPanels()->getMatchLayer(), nullptr);
    EXPECT_EQ(h.find<MatchLayer>(), nullptr);
    m_machine->dismissBetRange();  // nothing left to close
}

TEST_F(BasicSlotsSceneTest, AMarkedPanelIsForgottenOnceItHasGone) {
    machine().hasTournament = true;
    open();
    MatchLayer* panel = m_machine->getMatchPanels()->getMatchLayer();
    ASSERT_NE(panel, nullptr);
    panel->showLayer();
    h.frames(30);
    // A panel marked this way removes itself once its slide back is over.
    panel->setDismissOnHide(true);
    m_machine->showBetRange();
    h.frames(15);
    EXPECT_EQ(m_machine->getMatchPanels()->getMatchLayer(), panel) << "still sliding back";
    // With the 15 before, this makes 31 frames, one more than the slide takes. By then the panels
    // object must have dropped its pointer, or closing the bet list would reach a panel that is
    // gone.
    h.frames(16);
    EXPECT_EQ(m_machine->getMatchPanels()->getMatchLayer(), nullptr);
    EXPECT_EQ(h.find<MatchLayer>(), nullptr);
    m_machine->dismissBetRange();
}

// --- offers

class OfferTest : public BasicSlotsSceneTest {
protected:
    // One coin short of the opening bet of 1,000, so the coins check fails and an offer follows.
    OfferTest() { dc()->setCoin(999); }

    // A real picture in the test's folder, named as an advert names it.
    std::string picture(const std::string& name) {
        const std::string path = h.writableDir() + name;
        EXPECT_TRUE(testing_support::art::writePng(path, 8, 8));
        return path;
    }
    // Makes no file, so a test can name a picture that does not exist.
    static FreeADInfo freeAd(const std::string& imgName) {
        FreeADInfo ad;
        ad.freeType = "video";
        ad.imgName = imgName;
        return ad;
    }
    static ADInfo paidAd(const std::string& imgName) {
        ADInfo ad;
        ad.payID = "coins_1";
        ad.imgName = imgName;
        return ad;
    }
    // The one dialog the coins check opened.
    Dialog* offer() {
        // Expects exactly one sound and one dialog. To call it again in the same test, first
        // remove the dialog and clear the recorded sounds.
        EXPECT_FALSE(m_machine->checkCoinsEnoughAndShowBuy());
        EXPECT_EQ(played("sound/you_need_more_coins.mp3"), 1);
        std::vector<Dialog*> shown = h.findAll<Dialog>();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? nullptr : shown.front();
    }
};

TEST_F(OfferTest, AFreeAdvertWithItsPictureWinsAtAnySecond) {
    dc()->showFreeAds = true;
    // Adverts are tried in order: the first has no picture on disk, so the second is used.
    dc()->freeAds = {freeAd(h.writableDir() + "missing.png"), freeAd(picture("free2.png"))};
    open();
    for (int second = 0; second < 2; ++second) {
        SCOPED_TRACE(second);
        eng::Audio::getInstance()->clearCalls();
        auto* ads = dynamic_cast<AdsDialog*>(offer());
        ASSERT_NE(ads, nullptr);
        ads->removeFromParent();
        // Moves the wall clock on by one second and asks again, since the offer must not depend on
        // the second at which it is made.
        h.jumpWall(1000);
    }
}

TEST_F(OfferTest, FreeAdvertsWithoutPicturesFallToTheStoreOfTheHour) {
    dc()->showFreeAds = true;
    dc()->freeAds = {freeAd(h.writableDir() + "missing.png")};
    // This advert does have its picture, so its absence from the result shows that paid adverts
    // are skipped while free ones are switched on.
    dc()->ads = {paidAd(picture("paid.png"))};
    open();
    auto* store = dynamic_cast<StoreDialog*>(offer());
    ASSERT_NE(store, nullptr) << "the paid adverts are not asked";
    EXPECT_EQ(store->getKind(), StoreDialogTypeCoins);
    store->removeFromParent();
    // During happy hour the same fallback leads to the happy-hour dialog in place of the coin
    // store.
    dc()->isHappyTime = true;
    eng::Audio::getInstance()->clearCalls();
    EXPECT_NE(dynamic_cast<HappyTimeDialog*>(offer()), nullptr);
}

// With a first-purchase price on offer, an advert whose picture exists leads to the first-payment
// dialog. Once that list is empty, the same advert opens in its own dialog.
TEST_F(OfferTest, APaidAdvertsPictureOpensTheFirstPurchaseWhileItIsOpen) {
    dc()->ads = {paidAd(picture("paid.png"))};
    PayInfo first;
    first.payID = "first_1";
    first.price = "0.99";
    dc()->pays_first = {first};
    open();
    Dialog* shown = offer();
    EXPECT_NE(dynamic_cast<FirstPaymentDialog*>(shown), nullptr);
    shown->removeFromParent();
    dc()->pays_first.clear();
    eng::Audio::getInstance()->clearCalls();
    EXPECT_NE(dynamic_cast<AdsDialog*>(offer()), nullptr);
}

TEST_F(OfferTest, TheCostIsCountedIn64Bits) {
    dc()->setCoin(1000000);
    // 53,687,092 x 40 = 2,147,483,680, which is 33 more than a signed 32-bit integer can hold.
    dc()->denominations = {53687092};
    open();
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "2,147,483,680");
    EXPECT_NE(offer(), nullptr) << "53,687,092 x 40 wraps 32 bits to a negative cost";
    // The credits may go below zero here, and adding the same amount brings back the exact
    // starting value, so nothing is cut off on the way.
    m_machine->reduceCredits(static_cast<std::int64_t>(53687092) * 40);
    EXPECT_EQ(dc()->getCoin(), 1000000 - 2147483680LL);
    m_machine->addCredits(2147483680LL);
    EXPECT_EQ(dc()->getCoin(), 1000000);
}

TEST_F(OfferTest, NoBetIsNoSpin) {
    dc()->setCoin(1000000);
    // Without denominations the bet is 0. A spin for nothing must not reach the machine or the
    // server; the player gets the connection-error dialog instead.
    dc()->denominations.clear();
    open();
    EXPECT_EQ(m_machine->spinState().bet, 0);
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "0");
    press(m_machine->getBottomBar()->getSpinButton(), 10);
    EXPECT_EQ(count("onSpin"), 0);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_TRUE(server.requestsTo(testing_support::MachineServer::spinPath("africa")).empty());
}

// --- displays

TEST_F(BasicSlotsSceneTest, WinsCountUpAndInterstitialsFollowTheInterval) {
    open();
    m_machine->addWin(500);
    EXPECT_TRUE(h.log().contains("addWin ->500"));
    EXPECT_TRUE(h.log().contains("addWin setnumber ->500"));
    // 500 over 2 s is 4 a drawn frame: the label lands on 500 in the 125th.
    h.frames(124);
    EXPECT_EQ(m_machine->getBottomBar()->getWinLabel()->getString(), "$ 496");
    h.frames(1);
    EXPECT_EQ(m_machine->getBottomBar()->getWinLabel()->getString(), "$ 500");
    // Negative wins are ignored by both calls, so the total stays at 500.
    m_machine->addWin(-5);
    m_machine->setWin(-5, true, 2);
    EXPECT_EQ(m_machine->spinState().win, 500);

    // The counter stands at 29, so this spin is the 30th. An interval of 30 divides it and the
    // advert is asked for, unless the player has paid. Intervals of 0 and below ask for nothing,
    // but the spin is still counted.
    struct Case {
        int interval;
        bool paying;
        bool asked;
    };
    for (const Case& c :
         {Case{30, false, true}, Case{30, true, false}, Case{0, false, false}, Case{-3, false, false}}) {
        SCOPED_TRACE(c.interval);
        h.settings().setIntegerForKey("spin_count", 29);
        dc()->applovin_interval = c.interval;
        dc()->isPayUser = c.paying;
        h.log().clear();
        m_machine->showAppLovin();
        EXPECT_EQ(h.settings().getIntegerForKey("spin_count"), 30);
        EXPECT_EQ(h.log().contains("jni:showAppLovin"), c.asked);
    }
}

TEST_F(BasicSlotsSceneTest, DiamondsFollowTheBetAndLinesDrawInTwoPasses) {
    dc()->defaultBetIndex = 2;
    open();
    m_machine->showLevelAnim();
    std::vector<LevelDiamond*> diamonds = h.findAll<LevelDiamond>();
    // Six diamonds for bet index 2. Their scale varies from 0.4 to 0.6, and the small margin
    // allows for float rounding.
    EXPECT_EQ(diamonds.size(), 6u);
    for (LevelDiamond* d : diamonds) {
        EXPECT_GE(d->getScale(), 0.4f - 1e-5f);
        EXPECT_LE(d->getScale(), 0.6f + 1e-5f);
        EXPECT_EQ(d->getZOrder(), 11);
    }

    const std::vector<eng::Vec2> points = {{0, 0}, {100, 50}, {200, 0}};
    // Three points make two stretches, and each is drawn twice, wide and then narrow: 2 x 2 = 4
    // segments. The pair for one stretch comes together, so segment 2 is the first of the second
    // stretch and starts at the middle point.
    m_machine->drawLine(points, eng::Color3B(255, 0, 0), 0);
    const auto& segments = m_machine->getLineNode()->segments();
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0].radius, 6);
    EXPECT_EQ(segments[1].radius, 3);
    // Full red, 255, is drawn at one half in the wide pass and at one third in the narrow one.
    EXPECT_FLOAT_EQ(segments[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(segments[1].color.r, 1.0f / 3);
    EXPECT_EQ(segments[2].from, points[1]);
    m_machine->clearDrawLine();
    // A delay of 0.5 s is 30 frames; nothing may be drawn before the last of them.
    m_machine->drawLine(points, eng::Color3B(255, 0, 0), 0.5f);
    h.frames(29);
    EXPECT_TRUE(m_machine->getLineNode()->segments().empty());
    h.frames(1);
    EXPECT_EQ(m_machine->getLineNode()->segments().size(), 4u);
    m_machine->clearDrawLine();
    m_machine->drawLine(points, eng::Color3B(255, 0, 0), 0.5f);
    // Clearing must also cancel a drawing that is still waiting, or the line would appear half a
    // second later on a cleared board.
    m_machine->clearDrawLine();
    h.frames(60);
    EXPECT_TRUE(m_machine->getLineNode()->segments().empty());
}

TEST_F(BasicSlotsSceneTest, TheLevelBarStaysWithinItsRange) {
    open();
    eng::ProgressBar* bar = m_machine->getBottomBar()->getLevelProgress();
    struct Case {
        bool levelUp;
        std::int64_t experience, goal;
        float percent;
    };
    // The bar reads 0 on a level-up whatever the experience, and also for a goal of zero or below,
    // where there is nothing to divide by. Otherwise the share is held between 0 and 100: 6000 of
    // 5000 gives 100 and -10 gives 0.
    for (const Case& c : {Case{true, 1200, 5000, 0}, Case{false, 1200, 0, 0}, Case{false, 1200, -5, 0},
                          Case{false, 6000, 5000, 100}, Case{false, -10, 5000, 0}}) {
        SCOPED_TRACE(c.experience);
        dc()->level_up = c.levelUp;
        dc()->experience = c.experience;
        dc()->level_max_xp = c.goal;
        m_machine->updateLevel();
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percent);
    }
    dc()->level_up = false;
    dc()->experience = 1200;
    dc()->level_max_xp = 5000;
    m_machine->updateLevel();
    // The shared experience changes at once, but the bar follows later: after a second it still
    // shows 24, and 42 frames on it has reached 2200 / 5000 = 44 percent.
    m_machine->addExp(1000);
    EXPECT_EQ(dc()->experience, 2200);
    h.frames(60);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 24);
    h.frames(42);
    EXPECT_NEAR(bar->getPercentage(), 44, 0.01);
    // In view mode neither experience nor coins change, so both keep the values they had before
    // the calls.
    m_machine->setViewMode(true);
    m_machine->addExp(1000);
    m_machine->reduceCredits(100);
    EXPECT_EQ(dc()->experience, 2200);
    EXPECT_EQ(dc()->getCoin(), 1000000);
}

}  // namespace
