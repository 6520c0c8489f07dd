// Zeus end to end against the demo lobby server as a process: a guest's lobby opens Zeus's loading
// scene, the machine opens on its history and auto-spins twenty times and through a free-spin series
// without an error, its wilds growing on the answers of two records, the shown balance staying the server's
// and no log line holding the player's token; a win doubled until the server ends the game comes back to Zeus
// on the server's balance.
#include <gtest/gtest.h>

#include <string>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/double_up/ContinueDoubleDialog.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "platform/PlatformAPI.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class ZeusDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    ZeusDemoServerTest() {
        eng::ArtManifest& art = eng::ArtManifest::getInstance();
        art.set("spin_button.png", eng::Size(120, 100));
        art.set("ui/double/double_button.png", eng::Size(120, 50));
        art.set("double_red_button.png", eng::Size(120, 80));
        art.set("ui/double/double_next_button.png", eng::Size(160, 60));
        art.set("ui/touch_to_start.png", eng::Size(300, 80));
    }
    ~ZeusDemoServerTest() override { eng::ArtManifest::getInstance().clear(); }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // Runs frames until `done` holds, closing what asks the player for a tap; false at the limit or
    // at a connection error.
    template <class Done>
    bool until(Done done, int limit = 6000) {
        return testing_support::playFramesUntil(h, "zeus", done, limit);
    }
    // The scene's layer of this type once no transition plays; null before.
    template <class T>
    T* shown() {
        return dynamic_cast<eng::Transition*>(h.runningScene()) ? nullptr : h.find<T>();
    }
    // Zeus from the guest's lobby record, past its entrance.
    ZeusSlotsScene* openZeus() {
        const GameInfo info = DemoGuest::machine("zeus");
        EXPECT_EQ(info.gameId, 4);
        return testing_support::openFromLoading<ZeusSlotsScene>(h, ZeusLoadingScene::scene(info));
    }

    // What an answer of two records must hold: the first marks wilds of the middle reels only,
    // each on a wild, and the last shows each marked reel wholly wild.
    static ::testing::AssertionResult grows(const std::vector<SpinData>& records) {
        if (records.size() != 2) return ::testing::AssertionFailure() << records.size() << " records";
        const SpinData& first = records.front();
        const SpinData& last = records.back();
        bool any = false;
        for (size_t reel = 0; reel < 5; ++reel) {
            bool marked = false;
            for (size_t row = 0; row < 3; ++row) {
                const int mark = reel < first.wildMatrix.size() && row < first.wildMatrix[reel].size()
                                     ? first.wildMatrix[reel][row]
                                     : 0;
                if (mark != 1) continue;
                if (reel == 0 || reel == 4) return ::testing::AssertionFailure() << "a wild on reel " << reel;
                if (first.matrix[reel][row] != 9) return ::testing::AssertionFailure() << "a mark on no wild";
                marked = true;
            }
            if (marked && last.matrix[reel] != std::vector<int>{9, 9, 9})
                return ::testing::AssertionFailure() << "reel " << reel << " not grown";
            any = any || marked;
        }
        if (!any) return ::testing::AssertionFailure() << "no wild marked";
        return ::testing::AssertionSuccess();
    }

    DemoGuest guest{{"--seed", "11"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(ZeusDemoServerTest, TheLobbysZeusAutoSpinsTwentyTimesAndThroughFreeSpinsAndItsWildsGrow) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<ZeusSlotsScene> machine(openZeus());
    ASSERT_NE(machine.get(), nullptr);

    // Every answer of two records grows wilds; the growth's sound counts them.
    const std::string scale = PlatformAPI::getExtpath() + "zeus/sound/zeus_scale.mp3";
    int grown = 0;
    size_t checkedAt = 0;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "zeus", [&] {
        const size_t spins = testing_support::spinsLogged(h, "zeus");
        if (machine->spinState().records.size() > 1 && checkedAt != spins) {
            EXPECT_TRUE(grows(machine->spinState().records));
            checkedAt = spins;
        }
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls()) grown += c.file == scale;
        eng::Audio::getInstance()->clearCalls();
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins";
    EXPECT_GE(testing_support::spinsLogged(h, "zeus"), 20u) << "auto-spin kept going";
    EXPECT_GE(grown, 1) << "a wild grew";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

TEST_F(ZeusDemoServerTest, EveryTicketTheEventCountsStandsOnTheLastBoardEvenWhereWildsGrew) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("zeus");
    int tickets = 0, growths = 0;
    for (int spin = 0; spin < 300; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        DemoGuest::Caller caller;
        eng::RefPtr<ZeusAPI> request(ZeusAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        const std::vector<SpinData>& records = request->m_spinDatas;
        ASSERT_FALSE(records.empty());
        if (records.size() > 1) {
            EXPECT_TRUE(grows(records));
            ++growths;
        }
        const SpinData& last = records.back();
        for (size_t reel = 0; reel < last.collectionMatrix.size(); ++reel) {
            for (size_t row = 0; row < last.collectionMatrix[reel].size(); ++row) {
                if (last.collectionMatrix[reel][row] != 1) continue;
                ++tickets;
                EXPECT_EQ(last.matrix[reel][row], 100) << "reel " << reel << ", row " << row;
            }
        }
    }
    EXPECT_GT(tickets, 0);
    EXPECT_GT(growths, 0);
}

TEST_F(ZeusDemoServerTest, AWinDoubledUntilTheGameEndsComesBackToZeusOnTheServersBalance) {
    h.director().setDrawingEnabled(false);
    ASSERT_TRUE(guest.logIn(h));
    const std::string token = dc()->token;
    eng::RefPtr<ZeusSlotsScene> machine(openZeus());
    ASSERT_NE(machine.get(), nullptr);

    // Spins until a win offers the game.
    int spins = 0;
    for (; spins < 60 && !machine->getOffers()->getDoubleButton()->isVisible(); ++spins) {
        ASSERT_TRUE(until([&] { return machine->getBottomBar()->getSpinButton()->isEnabled(); }))
            << h.sceneTree();
        h.tap(machine->getBottomBar()->getSpinButton());
        h.frames(1);
        // The buttons come back with the lines, the double-up button with them after a win.
        ASSERT_TRUE(until([&] { return machine->getBottomBar()->getSpinButton()->isEnabled(); }))
            << h.sceneTree();
    }
    ASSERT_TRUE(machine->getOffers()->getDoubleButton()->isVisible()) << "no win in " << spins << " spins";
    h.tap(machine->getOffers()->getDoubleButton());
    ASSERT_TRUE(until([this] { return shown<DoubleScene>() != nullptr; })) << h.sceneTree();
    eng::RefPtr<DoubleScene> game(shown<DoubleScene>());
    machine.reset();

    // Red every turn until the server ends the game; a lost turn is not tried again.
    int turns = 0;
    ASSERT_TRUE(until([&] {
        ContinueDoubleDialog* offer = h.find<ContinueDoubleDialog>();
        if (offer && !offer->isDismissing()) {
            h.frames(20);
            h.tap(offer->getNextButton());
        } else if (shown<DoubleScene>() && game->getButtons()[1]->isEnabled()) {
            h.tap(game->getButtons()[1]);
            ++turns;
        }
        return shown<ZeusSlotsScene>() != nullptr;
    })) << h.sceneTree();
    EXPECT_GE(turns, 1);
    ZeusSlotsScene* back = shown<ZeusSlotsScene>();
    EXPECT_EQ(back->getBottomBar()->getWinLabel()->getValue(), game->getWin());
    EXPECT_EQ(back->getBottomBar()->getCreditsLabel()->getValue(), dc()->getCoin())
        << "the shown balance is the server's";
    for (const std::string& line : h.log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
