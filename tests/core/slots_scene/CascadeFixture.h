#pragma once
// A cascade machine on the machine fixture: the machine opened straight from a history (and a
// ticket event's state), spins answered by JSON written in the test, and the records of a cascade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "SpinAnswers.h"
#include "classic_slots/records/CollectionInfo.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "classic_slots/records/SpinData.h"
#include "services/Audio.h"

namespace cascade_test {

inline const char* const kBoard = "[[3,4,5],[6,9,8],[1,2,7],[4,5,6],[7,8,1]]";
// Reels 0 to 2's middle row wins and goes.
inline const char* const kMiddleChosen = "[[0,1,0],[0,1,0],[0,1,0],[0,0,0],[0,0,0]]";

inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, rest);
}
// A record before the last of a cascade: a line over the middle row of reels 0 to 2.
inline std::string stepRecord(const std::string& matrix, int win) {
    return testing_support::spinRecord(matrix, testing_support::lineWin("[1,1,1,1,1]", "[1,1,1,0,0]", win) +
                                                   R"(,"choose":)" + kMiddleChosen);
}
inline std::string answerOf(const std::vector<std::string>& records, const std::string& result = "") {
    return testing_support::spinAnswer(999250, testing_support::joinedRecords(records), result);
}
// A cascade of `records` records, each before the last winning on the middle row.
inline std::string cascadeOf(int records) {
    std::vector<std::string> list;
    for (int k = 0; k + 1 < records; ++k) list.push_back(stepRecord(kBoard, 100 * (k + 1)));
    list.push_back(record(kBoard));
    return answerOf(list);
}

template <class Scene>
class CascadeTest : public slots_scene_test::BuiltMachineSceneTest<Scene> {
protected:
    using Base = slots_scene_test::BuiltMachineSceneTest<Scene>;
    CascadeTest(int gameId, const std::string& word) : Base(gameId, word) {}

    // The machine straight from these records (and this event's state), as the running scene, past
    // its entrance.
    Scene* openOn(const std::vector<SpinData>& history = {}, const CollectionInfo* event = nullptr) {
        SlotsSceneData data;
        data.spinDatas = history;
        if (event) {
            data.haveCollectionInfo = true;
            data.collectionInfo = *event;
        }
        this->m_scene = this->template stageMachine<Scene>(Scene::scene(data, this->m_info), 1);
        eng::Audio::getInstance()->clearCalls();
        this->h.log().clear();
        return this->m_scene.get();
    }
};

}  // namespace cascade_test
