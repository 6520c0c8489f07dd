// Opening Knight from its loading scene: the history's held reels reach the machine, which covers
// them at once when free spins are pending and waits for a landing otherwise; an unusable history
// opens no machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KnightFixture.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/Transition.h"

using namespace knight_test;

namespace {

class KnightLoadingSceneTest : public KnightTest {
protected:
    // The loading scene as the first scene, through both requests and the cross-fade; the machine.
    KnightSlotsScene* load() {
        h.run(KnightLoadingScene::scene(knight));
        h.frames(1);
        for (int i = 0; i < 200 && !m_scene; ++i) {
            if (!h.settle(10.0)) break;
            if (!dynamic_cast<eng::Transition*>(h.runningScene())) m_scene = h.find<KnightSlotsScene>();
            if (!m_scene) h.frames(1);
        }
        return m_scene.get();
    }
};

TEST_F(KnightLoadingSceneTest, TheHistorysHeldReelsReachTheMachine) {
    struct Case {
        const char* name;
        const char* freeCount;
        std::vector<eng::Vec2> shown;
    };
    const Case cases[] = {
        {"free spins pending", "3", places({314, 646})},
        {"normal play", "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene.reset();
        server.queue(
            kHistoryPath,
            testnet::Response::json(
                std::string(
                    R"({"status":"ok","result":{"data":[{"matrix":[[1,2,3],[4,5,6],[7,8,1],[2,3,4],[5,6,7]],"hold_columns":[1]},)") +
                R"({"matrix":)" + kBoard + R"(,"free_count":)" + c.freeCount +
                R"(,"hold_columns":[2,4]}]}})"));
        ASSERT_NE(load(), nullptr) << h.sceneTree();
        EXPECT_EQ(m_scene->getHoldColumns(), (std::vector<int>{2, 4}));
        EXPECT_EQ(longWildPlaces(), c.shown);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

TEST_F(KnightLoadingSceneTest, AHistoryThatDoesNotDecodeOpensNoMachine) {
    server.queue(kHistoryPath, testnet::Response::json(R"({"status":"error"})"));
    EXPECT_EQ(load(), nullptr);
    EXPECT_NE(h.find<ConnectionErrorDialog>(), nullptr) << h.sceneTree();
}

}  // namespace
