#pragma once
// Christmas on the machine fixture: the machine opened straight from a history with a pool, spins
// answered by JSON written in the test, and readers of what its wheels, pool label and chain show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "classic_slots/christmas/ChristmasSlotsScene.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "util/ServerJson.h"
#include "widgets/NumberLabel.h"

namespace christmas_test {

using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("christmas");
inline const std::string kPoolPath = MachineServer::machineRoot("christmas") + "/app/christmas.getjackpot";

// A board of Christmas's shape without a scatter, a wild or a special.
inline const char* const kBoard = "[[1,2,3,4],[5,6,7,8],[9,10],[1,2,3,4],[5,6,7,8]]";

inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, rest);
}
// A spin answer holding these records (joined by commas), its pool `pool` and `result`'s members.
inline std::string answerOf(const std::vector<std::string>& records, const std::string& pool = "5000",
                            const std::string& result = "") {
    return testing_support::spinAnswer(
        987200, testing_support::joinedRecords(records),
        result + (pool.empty() ? "" : R"("jackpot":{"jackpot_pool":)" + pool + "},"));
}
// The records of a history answer written in the test.
inline std::vector<SpinData> recordsOf(const std::vector<std::string>& records) {
    Json::Value parsed;
    EXPECT_TRUE(ServerJson::parse("[" + testing_support::joinedRecords(records) + "]", parsed));
    return SpinRecordReader::readSpins(parsed);
}

class ChristmasTest : public slots_scene_test::BuiltMachineSceneTest<ChristmasSlotsScene> {
protected:
    ChristmasTest() : BuiltMachineSceneTest(20, "christmas") {
        eng::ArtManifest& art = eng::ArtManifest::getInstance();
        art.set("christmas_santa_anim_0.png", eng::Size(300, 200));
        art.set("christmas_jackpot.png", eng::Size(400, 60));
        server.serve(kPoolPath, testnet::Response::json(R"({"status":"error"})"));
    }

    // Christmas straight from these records and this pool, as the running scene, past its entrance.
    ChristmasSlotsScene* openOn(const std::vector<SpinData>& history = {}, double pool = 1000) {
        SlotsSceneData data;
        data.spinDatas = history;
        m_scene = stageMachine<ChristmasSlotsScene>(ChristmasSlotsScene::scene(data, m_info, pool), 1);
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        return m_scene.get();
    }

    // The pool label's text.
    std::string pool() const { return m_scene->getPoolLabels().at(0)->getString(); }
    // Sprites under `root` showing a frame that starts with `stem`.
    int framesOf(eng::Node* root, const std::string& stem) {
        int n = 0;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(root)) n += s->getResourceName().rfind(stem, 0) == 0;
        return n;
    }
};

}  // namespace christmas_test
