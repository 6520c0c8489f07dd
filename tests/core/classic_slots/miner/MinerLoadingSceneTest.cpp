// Opening Miner from its loading scene: it asks for Miner's history and opens the machine on it,
// and an answer to a history request it no longer keeps changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Files.h"
#include "LoopbackServer.h"
#include "MinerFixture.h"

using namespace miner_test;

namespace {

using MinerLoadingSceneTest = MinerTest;

TEST_F(MinerLoadingSceneTest, OpensMinerOnItsHistoryWhoseLeftColumnsHoldThreeRows) {
    ASSERT_NE(load(), nullptr) << h.sceneTree();
    const auto history = server.requestsTo(kHistoryPath);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].rawQuery, "uid=100001&token=tok1&device=1");
    // The fixture's last board: [[5,6,7],[8,9,10],[1,2,3,4],...]; wheel 2 shows column 0's row 2.
    EXPECT_EQ(shownAt(0, 0), "miner_item_6.png");
    EXPECT_EQ(shownAt(2, 0), "miner_item_7.png");
    EXPECT_EQ(shownAt(4, 3), "miner_item_4.png");
}

TEST_F(MinerLoadingSceneTest, AHistoryAnswerForARequestItDoesNotKeepChangesNothing) {
    // A decoded history of another board, from a request the loading scene never kept.
    eng::RefPtr<MinerAPI> stray(MinerAPI::createGetHistoryAPI(nullptr, miner));
    ASSERT_TRUE(stray);
    stray->decodeText(
        R"({"status":"ok","result":{"data":[{"matrix":[[1,1,1],[1,1,1],[1,1,1,1],[1,1,1,1],[1,1,1,1]]}]}})");
    ASSERT_TRUE(stray->isDecoded);

    // Its machine server holds the history answer until the test lets it go, so that the stray
    // answer arrives while the loading scene keeps its own request.
    testnet::LoopbackServer held(testnet::Scheme::Https);
    ASSERT_TRUE(held.running());
    const std::string history = testing_support::fixture("machines/miner/history_miner_ok.json");
    held.on("GET", kHistoryPath,
            [history](const testnet::Request&) { return testnet::Response::json(history); });
    testnet::Mode hold;
    hold.hold = true;
    held.setMode(kHistoryPath, hold);
    miner.gameUrl = held.url("") + MachineServer::machineRoot("miner");

    eng::Scene* screen = MinerLoadingScene::scene(miner);
    ASSERT_NE(screen, nullptr);
    h.run(screen);
    h.frames(1);
    auto* loading = h.find<MinerLoadingScene>();
    ASSERT_NE(loading, nullptr);
    for (int i = 0; i < 600 && !loading->historyAPI(); ++i) h.settle(0.01);
    ASSERT_NE(loading->historyAPI(), nullptr) << "it asks for its history";
    ASSERT_TRUE(held.waitForRequests(1, std::chrono::seconds(10)));
    loading->onRequestFinished(stray.get());
    h.frames(30);
    EXPECT_NE(loading->historyAPI(), nullptr) << "it still waits for its own";
    EXPECT_EQ(h.runningScene(), screen) << "no machine opened";
    EXPECT_EQ(h.find<MinerSlotsScene>(), nullptr);

    held.release();
    // Its own request still opens the machine, on its own answer.
    for (int i = 0; i < 200 && !m_scene; ++i) {
        ASSERT_TRUE(h.settle(10.0));
        if (!dynamic_cast<eng::Transition*>(h.runningScene())) m_scene = h.find<MinerSlotsScene>();
        if (!m_scene) h.frames(1);
    }
    ASSERT_NE(m_scene.get(), nullptr) << h.sceneTree();
    EXPECT_EQ(held.requestCount(kHistoryPath), 1u);
    EXPECT_EQ(shownAt(0, 0), "miner_item_6.png") << "the board of its own history";
}

}  // namespace
