// The double-up game end to end against the demo lobby server as a process, on each machine the
// machine table has built: a guest's machine, opened through its row, spins until a win offers the
// game, the win is doubled (and a lost turn tried again while the gems allow) until the server ends
// the game, and the machine comes back without an error, its credits and the gems the server's, no
// log line holding the player's token.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/double_up/ContinueDoubleDialog.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/records/GetPlayerInfoAPI.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace {

using testing_support::DemoGuest;

// The theme words of the machine table's built rows.
std::vector<const char*> builtWords() {
    std::vector<const char*> words;
    for (const MachineTable::Row* row : MachineTable::built()) words.push_back(row->word);
    return words;
}

class DoubleDemoServerTest : public ::testing::TestWithParam<const char*>,
                             protected testing_support::FreshLobbyState {
protected:
    DoubleDemoServerTest() {
        eng::ArtManifest& art = eng::ArtManifest::getInstance();
        art.set("spin_button.png", eng::Size(120, 100));
        art.set("ui/double/double_button.png", eng::Size(120, 50));
        art.set("double_red_button.png", eng::Size(120, 80));
        art.set("ui/double/double_next_button.png", eng::Size(160, 60));
        art.set("ui/double/double_try_again_button.png", eng::Size(160, 60));
    }
    ~DoubleDemoServerTest() override { eng::ArtManifest::getInstance().clear(); }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // Runs frames until `done` holds, closing what asks the player for a tap, the ticket event's
    // dialogs among them; false at the limit or at a connection error.
    template <class Done>
    bool until(Done done, int limit = 6000) {
        return testing_support::playFramesUntil(
            h, GetParam(),
            [&] {
                closeTicketDialogs();
                return done();
            },
            limit);
    }
    // The ticket event's dialogs: started, acknowledged, closed.
    void closeTicketDialogs() {
        for (ClassicCollectionDialog* dialog : h.findAll<ClassicCollectionDialog>()) {
            if (dialog->isDismissing()) continue;
            if (eng::Node* start = h.findByResource("africa_collection_start_button.png", dialog)) {
                h.tap(start);
            } else if (eng::Node* ok = h.findByResource("africa_collection_ok_button.png", dialog)) {
                h.tap(ok);
            } else if (dialog->isFinish() && dialog->canDismiss()) {
                h.touchDown(eng::Vec2(20, 20));
                h.touchUp(eng::Vec2(20, 20));
            }
        }
    }
    bool shown(eng::Node* node) { return !dynamic_cast<eng::Transition*>(h.runningScene()) && node; }

    // Free spins offer no double-up; the test plays without them.
    DemoGuest guest{{"--seed", "23", "--no-free-spins"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_P(DoubleDemoServerTest, AWinIsDoubledUntilTheServerEndsTheGameAndTheMachineComesBack) {
    h.director().setDrawingEnabled(false);
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine(GetParam());
    ASSERT_NE(MachineTable::find(info.gameId), nullptr) << GetParam();
    const std::string token = dc()->token;
    eng::RefPtr<ClassicMachineScene> machine(testing_support::openFromLoading<ClassicMachineScene>(
        h, MachineTable::find(info.gameId)->loadingScene(info)));
    ASSERT_NE(machine.get(), nullptr) << h.sceneTree();

    // Spins until a win offers the game.
    int spins = 0;
    for (; spins < 60 && !machine->getOffers()->getDoubleButton()->isVisible(); ++spins) {
        ASSERT_TRUE(until([&] { return machine->getBottomBar()->getSpinButton()->isEnabled(); }))
            << h.sceneTree();
        h.tap(machine->getBottomBar()->getSpinButton());
        // A win's lines start with the double-up button; a spin without a win raises the flag. (A win of
        // one or two lines clears the flag in the frame that raises it, as the line cycle begins again.)
        // A machine showing its winning cells at once, or one without a line cycle (the cascades), never
        // raises it: its spin button comes back.
        const std::vector<std::string> chain = machine->chainNames();
        const bool noLineFlag =
            machine->theme().showsChosenCells || std::find(chain.begin(), chain.end(), "lines") == chain.end();
        ASSERT_TRUE(until(
            [&] {
                return machine->isLineAnimating() || machine->getOffers()->getDoubleButton()->isVisible() ||
                       (noLineFlag && machine->getBottomBar()->getSpinButton()->isEnabled());
            },
            20000))
            << h.sceneTree();
        h.frames(70);
    }
    ASSERT_TRUE(machine->getOffers()->getDoubleButton()->isVisible()) << "no win in " << spins << " spins";
    h.tap(machine->getOffers()->getDoubleButton());
    eng::RefPtr<DoubleScene> game;
    ASSERT_TRUE(until([&] {
        game = h.find<DoubleScene>();
        return shown(game.get());
    }));
    machine.reset();

    // Red every turn; a lost turn is tried again while the gems allow.
    int turns = 0;
    const auto back = [&] { return shown(h.find<ClassicMachineScene>()); };
    while (!back() && turns < 20) {
        ContinueDoubleDialog* offer = h.find<ContinueDoubleDialog>();
        if (offer && !offer->isDismissing()) {
            h.frames(20);
            h.tap(dc()->getGem() >= 10 ? offer->getTryAgainButton() : offer->getNextButton());
        } else if (game->getButtons()[1]->isEnabled()) {
            h.tap(game->getButtons()[1]);
            ++turns;
        }
        ASSERT_EQ(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
        h.settle(0.005);
    }
    ASSERT_TRUE(until(back)) << h.sceneTree();
    EXPECT_GE(turns, 1);
    machine = h.find<ClassicMachineScene>();
    EXPECT_EQ(machine->getBottomBar()->getWinLabel()->getValue(), game->getWin());
    EXPECT_EQ(machine->getBottomBar()->getCreditsLabel()->getValue(), dc()->getCoin());

    // The server's own balances.
    const std::int64_t coins = dc()->getCoin(), gems = dc()->getGem();
    DemoGuest::Caller asked;
    ASSERT_TRUE(DemoGuest::send(h, GetPlayerInfoAPI::create(&asked, info), asked));
    EXPECT_EQ(dc()->getCoin(), coins);
    EXPECT_EQ(dc()->getGem(), gems);
    for (const std::string& line : h.log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Machines, DoubleDemoServerTest, ::testing::ValuesIn(builtWords()),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
