#pragma once
// Egypt on the machine fixture: the machine opened straight from a history, its spins answered by
// its files under tests/fixtures/machines/egypt/ or by answers of the test's own, and readers of
// what its board and layers show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "util/ServerJson.h"

namespace egypt_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("egypt");

class EgyptTest : public slots_scene_test::SceneTest {
protected:
    EgyptTest() { server.serveMachine("egypt"); }

    static std::string file(const std::string& name) { return "machines/egypt/" + name + ".json"; }

    // Egypt straight from these records as the running scene, past its entrance.
    EgyptSlotsScene* openOn(const std::vector<SpinData>& history, std::int64_t refreshWin = 0) {
        SlotsSceneData data;
        data.spinDatas = history;
        data.refreshWin = refreshWin;
        eng::Scene* scene = EgyptSlotsScene::scene(data, m_info);
        EXPECT_NE(scene, nullptr);
        if (h.runningScene()) {
            h.director().replaceScene(scene);
            h.frames(1);
        } else {
            h.run(scene);
        }
        h.frames(1);
        m_scene = h.find<EgyptSlotsScene>();
        eng::Audio::getInstance()->clearCalls();
        return m_scene.get();
    }
    EgyptSlotsScene* openEmpty() { return openOn({}); }

    // The records of a history fixture, as the loading scene hands them over.
    static std::vector<SpinData> history(const std::string& name) { return historyRecords(file(name)); }

    // The next spin's answer: a file of the machine's fixtures, or a record of this board.
    void answer(const std::string& name) { server.queue(kSpinPath, file(name)); }
    void answerBoard(const std::string& matrix) {
        server.queue(kSpinPath, testnet::Response::json(
                                    R"({"status":"ok","result":{"account":{"credits":998750},"data":[)"
                                    R"({"win":0,"total_win":0,"matrix":)" +
                                    matrix + "}]}}"));
    }
    // A tap on the spin button, up to the frame its answer was handled.
    void spinAnswered() {
        const eng::Vec2 at = Harness::centreOf(m_scene->getBottomBar()->getSpinButton());
        h.touchDown(at);
        h.frames(18);
        h.touchUp(at);
        ASSERT_TRUE(h.settle(10.0));
    }

    // The picture reel `reel` shows on `row` (0 = top), and whether it shows it.
    SlotsItem* cellAt(int reel, int row) const {
        return m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
    }
    std::string symbolAt(int reel, int row) const {
        SlotsItem* cell = cellAt(reel, row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }
    bool everySymbolShows() const {
        for (int reel = 0; reel < 5; ++reel) {
            for (int row = 0; row < 4; ++row) {
                SlotsItem* cell = cellAt(reel, row);
                if (!cell || !cell->getSymbol() || !cell->getSymbol()->isVisible()) return false;
            }
        }
        return true;
    }

    GameInfo m_info = [this] {
        GameInfo info;
        info.gameId = 5;
        info.name = "egypt";
        info.gameUrl = server.url("") + MachineServer::machineRoot("egypt");
        return info;
    }();
    eng::RefPtr<EgyptSlotsScene> m_scene;
};

}  // namespace egypt_test
