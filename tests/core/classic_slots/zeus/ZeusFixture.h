#pragma once
// Zeus on the machine fixture: the machine opened straight from a history, spins answered by JSON
// written in the test or by its files under tests/fixtures/machines/zeus/, and readers of what the
// board and the speakers show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"
#include "platform/PlatformAPI.h"

namespace zeus_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("zeus");
inline const std::string kHistoryPath = MachineServer::historyPath("zeus");

// A record's members: the board and what follows it.
inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, rest);
}
// A spin answer holding these records.
inline std::string answerOf(const std::vector<std::string>& records, const std::string& result = "") {
    return testing_support::spinAnswer(999250, testing_support::joinedRecords(records), result);
}

class ZeusTest : public slots_scene_test::SceneTest {
protected:
    ZeusTest() {
        zeus.gameId = 4;
        zeus.name = "zeus";
        zeus.gameUrl = server.url("") + MachineServer::machineRoot("zeus");
        server.serveMachine("zeus");
    }

    static std::string file(const std::string& name) { return "machines/zeus/" + name + ".json"; }
    // The machine's downloaded folder.
    static std::string art(const std::string& name) { return PlatformAPI::getExtpath() + "zeus/" + name; }

    // Zeus straight from these records, as the running scene, past its entrance.
    ZeusSlotsScene* openOn(const std::vector<SpinData>& history = {}) {
        SlotsSceneData data;
        data.spinDatas = history;
        eng::Scene* scene = ZeusSlotsScene::scene(data, zeus);
        m_scene = stageMachine<ZeusSlotsScene>(scene, 1);
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        return m_scene.get();
    }

    void answerJson(const std::string& json) { server.queue(kSpinPath, testnet::Response::json(json)); }
    // A spin on this answer, up to the frame it was handled.
    void spinOn(const std::string& json) {
        answerJson(json);
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        eng::Audio::getInstance()->clearCalls();
    }
    bool rolling() const {
        for (SlotsColumn* reel : m_scene->getColumns())
            if (reel->isRolling()) return true;
        return false;
    }
    // The picture reel `reel` shows on `row` (0 = top).
    std::string symbolAt(int reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }
    bool cellShown(int reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() && cell->getSymbol()->isVisible();
    }

    GameInfo zeus;
    eng::RefPtr<ZeusSlotsScene> m_scene;
};

}  // namespace zeus_test
