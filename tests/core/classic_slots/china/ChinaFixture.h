#pragma once
// China on the machine fixture: the machine opened straight from a history, spins answered by JSON
// written in the test or by its files under tests/fixtures/machines/china/, and readers of what the
// board and the speakers show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/china/ChinaSlotsScene.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"

namespace china_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("china");

// A board of China's shape, no block, no scatter.
inline const char* const kBoard = "[[1,2,3],[4,5,6,7],[8,9,10,1],[2,3,4,5],[6,7,8,9],[10,1,2]]";

// A record's members: the board and what follows it.
inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, rest);
}
// A spin answer holding this record.
inline std::string answerOf(const std::string& record, const std::string& result = "") {
    return testing_support::spinAnswer(998500, record, result);
}
// A winning line on rows `rows` over the reels `chosen` marks.
inline std::string lineOf(const std::string& rows, const std::string& chosen, int win = 500) {
    return testing_support::lineWin(rows, chosen, win);
}

class ChinaTest : public slots_scene_test::BuiltMachineSceneTest<ChinaSlotsScene> {
protected:
    ChinaTest() : BuiltMachineSceneTest(10, "china") {}

    // China straight from these records, as the running scene, past its entrance.
    ChinaSlotsScene* openOn(const std::vector<SpinData>& history = {}) {
        SlotsSceneData data;
        data.spinDatas = history;
        eng::Scene* scene = ChinaSlotsScene::scene(data, china);
        m_scene = stageMachine<ChinaSlotsScene>(scene, 1);
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        return m_scene.get();
    }

    // The pictures of reel `reel`, top row first.
    std::vector<std::string> reelPictures(int reel) const {
        std::vector<std::string> out;
        for (int row = 0; row < m_scene->getColumns()[static_cast<size_t>(reel)]->getRows(); ++row)
            out.push_back(symbolAt(reel, row));
        return out;
    }

    GameInfo& china = m_info;
};

}  // namespace china_test
