#pragma once
// Miner on the machine fixture: the machine opened straight from a history or through its loading
// scene, spins answered by the test's own answers, and readers of its wheels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "classic_slots/miner/MinerSlotsScene.h"
#include "classic_slots/reels/SlotsColumn.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"
#include "scene/Transition.h"

namespace miner_test {

using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("miner");
inline const std::string kHistoryPath = MachineServer::historyPath("miner");

// A spin answer of one record on `matrix`, the account left at 998,500.
inline std::string oneRecord(const std::string& matrix) {
    return R"({"status":"ok","result":{"account":{"credits":998500,"is_level_up":false},)"
           R"("data":[{"win":0,"total_win":0,"free_count":0,"matrix":)" +
           matrix + "}]}}";
}

class MinerTest : public slots_scene_test::SceneTest {
protected:
    MinerTest() {
        server.serveMachine("miner");
        miner.gameId = 8;
        miner.name = "miner";
        miner.gameUrl = server.url("") + MachineServer::machineRoot("miner");
    }

    static std::string art(const std::string& name) { return PlatformAPI::getExtpath() + "miner/" + name; }

    // Miner straight from these records, as the first scene, past its entrance.
    MinerSlotsScene* openOn(const std::vector<SpinData>& history) {
        SlotsSceneData data;
        data.spinDatas = history;
        eng::Scene* scene = MinerSlotsScene::scene(data, miner);
        m_scene = stageMachine<MinerSlotsScene>(scene, 10);
        eng::Audio::getInstance()->clearCalls();
        return m_scene.get();
    }
    // The loading scene as the first scene, through both requests and the cross-fade; the machine.
    MinerSlotsScene* load() {
        h.run(MinerLoadingScene::scene(miner));
        h.frames(1);
        for (int i = 0; i < 200 && !m_scene; ++i) {
            if (!h.settle(10.0)) break;
            if (!dynamic_cast<eng::Transition*>(h.runningScene())) m_scene = h.find<MinerSlotsScene>();
            if (!m_scene) h.frames(1);
        }
        return m_scene.get();
    }

    // The picture wheel `wheel` shows on its row `row`.
    std::string shownAt(int wheel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(wheel)]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }
    bool allStopped() const {
        for (SlotsColumn* wheel : m_scene->getColumns())
            if (!wheel->isStoped()) return false;
        return true;
    }

    GameInfo miner;
    eng::RefPtr<MinerSlotsScene> m_scene;
};

}  // namespace miner_test
