#pragma once
// Elven on the machine fixture: the machine opened straight from a history or from its loading
// scene, spins answered by its files under tests/fixtures/machines/elven/ or by answers of the
// test's own, and readers of what the board and the speakers show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/elven/ElvenSlotsScene.h"
#include "classic_slots/elven/ElvenTheme.h"
#include "platform/PlatformAPI.h"
#include "util/ServerJson.h"

namespace elven_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("elven");
inline const std::string kHistoryPath = MachineServer::historyPath("elven");

// A spin answer of one record: `record` is the record's members after the board.
inline std::string oneRecord(const std::string& matrix, const std::string& record = "",
                             const std::string& result = "") {
    return R"({"status":"ok","result":{"account":{"credits":999000,"is_level_up":false},)" + result +
           R"("data":[{"win":0,"total_win":0,"matrix":)" + matrix + (record.empty() ? "" : "," + record) +
           "}]}}";
}

inline const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,9],[1,2,3],[4,5,6]]";

class ElvenTest : public slots_scene_test::SceneTest {
protected:
    ElvenTest() {
        server.serveMachine("elven");
        elven.gameId = ElvenTheme::kGameId;
        elven.name = "elven";
        elven.gameUrl = server.url("") + MachineServer::machineRoot("elven");
    }

    static std::string file(const std::string& name) { return "machines/elven/" + name + ".json"; }
    // The machine's downloaded folder.
    static std::string art(const std::string& name) { return PlatformAPI::getExtpath() + "elven/" + name; }

    // Elven straight from these records, as the first scene (or after the last one), on stage;
    // the sounds heard from its set-up on.
    ElvenSlotsScene* openOn(const std::vector<SpinData>& records, int refreshWin = 0) {
        eng::Audio::getInstance()->clearCalls();
        SlotsSceneData data;
        data.spinDatas = records;
        data.refreshWin = refreshWin;
        eng::Scene* scene = ElvenSlotsScene::scene(data, elven);
        m_scene = stageMachine<ElvenSlotsScene>(scene, 1);
        return m_scene.get();
    }
    ElvenSlotsScene* openEmpty() { return openOn({}); }

    void answerJson(const std::string& json) { server.queue(kSpinPath, testnet::Response::json(json)); }
    // A spin with this answer, up to the frame its answer was handled.
    void spinOn(const std::string& json) {
        answerJson(json);
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
    }
    bool allStopped() const {
        for (SlotsColumn* reel : m_scene->getColumns()) {
            if (!reel->isStoped()) return false;
        }
        return true;
    }
    int untilLanded() {
        return until([this] { return allStopped(); });
    }
    SlotsItem* cellAt(int reel, int row) const {
        return m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
    }
    // The picture reel `reel` shows on `row` (0 = top).
    std::string symbolAt(int reel, int row) const {
        SlotsItem* cell = cellAt(reel, row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }
    bool cellShown(int reel, int row) const { return cellAt(reel, row)->getSymbol()->isVisible(); }

    // The records of a history fixture, as the loading scene hands them over.
    static std::vector<SpinData> history(const std::string& name) { return historyRecords(file(name)); }

    GameInfo elven;
    eng::RefPtr<ElvenSlotsScene> m_scene;
};

}  // namespace elven_test
