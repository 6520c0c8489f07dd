// Africa end to end against the demo lobby server as a process: a guest's lobby opens Africa's
// loading scene, the machine opens on its history and auto-spins twenty times without an error, the
// shown balance staying the server's and no log line holding the player's token.
#include <gtest/gtest.h>

#include <string>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/africa/AfricaTheme.h"
#include "classic_slots/template/BasicSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "scene/Scene.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::DemoGuest;

class AfricaDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "11", "--no-free-spins"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(AfricaDemoServerTest, TheLobbysAfricaAutoSpinsTwentyTimesOnTheServersBalance) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("africa");
    ASSERT_EQ(info.gameId, 7);
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    AfricaSlotsScene* africa =
        testing_support::openFromLoading<AfricaSlotsScene>(h, AfricaLoadingScene::scene(info));
    ASSERT_NE(africa, nullptr) << h.sceneTree();
    eng::RefPtr<AfricaSlotsScene> machine(africa);

    // Held past a second, the spin button starts auto-spin.
    testing_support::holdSpin(h, machine.get());
    ASSERT_EQ(machine->spinState().status, StatusAutoSpin);

    // The player closes what asks for a tap: a level-up once it may close, the rating's "later".
    testing_support::playUntil(h, machine.get(), "africa", 21);
    auto spins = [&] { return testing_support::spinsLogged(h, "africa"); };
    EXPECT_GE(spins(), 20u) << "auto-spin kept going";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
