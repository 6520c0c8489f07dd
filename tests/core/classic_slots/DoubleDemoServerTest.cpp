// The double-up game end to end against the demo lobby server as a process: a guest's Africa spins
// until a win offers the game, the win is doubled (and a lost turn tried again while the gems
// allow) until the server ends the game, and the machine comes back without an error, its credits
// and the gems the server's, no log line holding the player's token.
#include <gtest/gtest.h>

#include <string>

#include "DemoGuest.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/ContinueDoubleDialog.h"
#include "classic_slots/DoubleScene.h"
#include "classic_slots/GetPlayerInfoAPI.h"
#include "classic_slots/africa/AfricaLoadingScene.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

using testing_support::DemoGuest;

class DoubleDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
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

    // Runs frames until `done` holds, closing what asks the player for a tap; false at the limit or
    // at a connection error.
    template <class Done>
    bool until(Done done, int limit = 6000) {
        int levelUpFrames = 0;
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (h.find<ConnectionErrorDialog>()) return false;
            h.settle(0.005);
            levelUpFrames = h.find<LevelUpDialog>() ? levelUpFrames + 1 : 0;
            if (levelUpFrames > 150) {
                h.touchDown(eng::Vec2(480, 320));
                h.touchUp(eng::Vec2(480, 320));
            }
            if (RateDialog* rate = h.find<RateDialog>()) {
                if (eng::Node* later = h.findByResource("ui/dialog/rate_game/later_btn.png", rate))
                    h.tap(later);
            }
        }
        return false;
    }
    bool shown(eng::Node* node) { return !dynamic_cast<eng::Transition*>(h.runningScene()) && node; }

    DemoGuest guest{{"--seed", "23"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(DoubleDemoServerTest, AWinIsDoubledUntilTheServerEndsTheGameAndTheMachineComesBack) {
    h.director().setDrawingEnabled(false);
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("africa");
    const std::string token = dc()->token;
    h.run(eng::Scene::create());
    h.frames(1);
    Util::replaceScene(AfricaLoadingScene::scene(info));
    eng::RefPtr<AfricaSlotsScene> machine;
    ASSERT_TRUE(until([&] {
        machine = h.find<AfricaSlotsScene>();
        return shown(machine.get());
    })) << h.sceneTree();
    h.frames(60);

    // Spins until a win offers the game.
    int spins = 0;
    for (; spins < 60 && !machine->getDoubleButton()->isVisible(); ++spins) {
        ASSERT_TRUE(until([&] { return machine->getSpinButton()->isEnabled(); })) << h.sceneTree();
        h.tap(machine->getSpinButton());
        ASSERT_TRUE(until([&] { return machine->isLineAnimating(); })) << h.sceneTree();
        h.frames(70);
    }
    ASSERT_TRUE(machine->getDoubleButton()->isVisible()) << "no win in " << spins << " spins";
    h.tap(machine->getDoubleButton());
    eng::RefPtr<DoubleScene> game;
    ASSERT_TRUE(until([&] {
        game = h.find<DoubleScene>();
        return shown(game.get());
    }));
    machine.reset();

    // Red every turn; a lost turn is tried again while the gems allow.
    int turns = 0;
    const auto back = [&] { return shown(h.find<AfricaSlotsScene>()); };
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
    machine = h.find<AfricaSlotsScene>();
    EXPECT_EQ(machine->getWinLabel()->getValue(), game->getWin());
    EXPECT_EQ(machine->getCreditsLabel()->getValue(), dc()->getCoin());

    // The server's own balances.
    const std::int64_t coins = dc()->getCoin(), gems = dc()->getGem();
    DemoGuest::Caller asked;
    ASSERT_TRUE(DemoGuest::send(h, GetPlayerInfoAPI::create(&asked, info), asked));
    EXPECT_EQ(dc()->getCoin(), coins);
    EXPECT_EQ(dc()->getGem(), gems);
    for (const std::string& line : h.log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
