// The test machine against the demo lobby server as a process: a guest logs in, the machine's
// loading scene takes the signed player information, the machine opens on an empty history and
// spins, and what it shows is the server's balance.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "DemoGuest.h"
#include "Harness.h"
#include "TestMachineLoadingScene.h"
#include "TestMachineScene.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace slots_scene_test;

namespace {

using testing_support::DemoGuest;

class DemoServerMachineTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "7", "--no-free-spins"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(DemoServerMachineTest, AGuestOpensTheMachineAndEverySpinShowsTheServersBalance) {
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine(testTheme().word);
    ASSERT_EQ(info.gameId, testTheme().gameId);

    // The loading scene's signed player information is accepted and written.
    dc()->setCoin(0);
    dc()->denominations.clear();
    TestMachineLoadingScene::calls().clear();
    h.run(TestMachineLoadingScene::scene(info));
    for (int i = 0; i < 2000 && TestMachineLoadingScene::calls().empty(); ++i) h.settle(0.01);
    ASSERT_EQ(TestMachineLoadingScene::calls(), std::vector<std::string>{"onGetPlayerInfoFinished"});
    EXPECT_GT(dc()->getCoin(), 0);
    EXPECT_EQ(dc()->denominations, (std::vector<int>{25, 50, 100, 250, 500}));

    // A new player's history is empty.
    DemoGuest::Caller history;
    eng::RefPtr<slotstest::TestSlotsAPI> historyRequest(
        slotstest::TestSlotsAPI::createGetHistoryAPI(&history, info));
    ASSERT_TRUE(DemoGuest::send(h, historyRequest.get(), history));
    EXPECT_TRUE(historyRequest->m_spinDatas.empty());

    eng::RefPtr<TestMachineScene> scene(TestMachineScene::create(info, historyRequest->m_spinDatas));
    ASSERT_TRUE(scene);
    eng::Scene* holder = eng::Scene::create();
    holder->addChild(scene.get());
    h.director().replaceScene(holder);
    h.frames(2);

    for (int spin = 0; spin < 10; ++spin) {
        SCOPED_TRACE(spin);
        const std::int64_t before = dc()->getCoin();
        const int levelBefore = dc()->level;
        const size_t answered = scene->calls().size();
        const eng::Vec2 at = testing_support::Harness::centreOf(scene->getBottomBar()->getSpinButton());
        h.touchDown(at);
        h.frames(10);
        h.touchUp(at);
        bool landed = false;
        for (int i = 0; i < 2000 && !landed; ++i) {
            h.settle(0.01);
            for (size_t c = answered; c < scene->calls().size(); ++c) landed |= scene->calls()[c] == "landed";
        }
        ASSERT_TRUE(landed) << h.sceneTree();
        h.frames(150);
        const std::int64_t win = scene->getBottomBar()->getWinLabel()->getValue();
        // A level-up brings a bonus of the server's own on top; otherwise the balance moves by the
        // spin alone.
        if (dc()->level == levelBefore) {
            EXPECT_EQ(dc()->getCoin(), before - 25 * 40 + win);
        }
        EXPECT_EQ(scene->getBottomBar()->getCreditsLabel()->getShownValue(), dc()->getCoin())
            << "the shown balance";
        EXPECT_EQ(scene->spinState().bet, 25);
    }
}

}  // namespace
