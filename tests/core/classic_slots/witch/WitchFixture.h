#pragma once
// Witch on the machine fixture: the machine opened straight from a history, spins answered by JSON
// written in the test, the frame each step of the spin and chain started on, and readers of what
// the board and the speakers show.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/witch/WitchSlotsScene.h"
#include "platform/PlatformAPI.h"

namespace witch_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("witch");

// A board of Witch's shape, no wild, no scatter.
inline const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,9],[10,1,2],[3,4,5]]";

// A record's members: the board and what follows it.
inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, R"("free_count":0)" + (rest.empty() ? "" : "," + rest));
}
// A spin answer holding these records (comma-separated).
inline std::string answerOf(const std::string& records, const std::string& result = "") {
    return testing_support::spinAnswer(999250, records, result);
}
// A winning line on rows `rows` over the reels `chosen` marks.
inline std::string lineOf(const std::string& rows, const std::string& chosen, int win = 500) {
    return testing_support::lineWin(rows, chosen, win);
}

class WitchTest : public slots_scene_test::BuiltMachineSceneTest<WitchSlotsScene> {
protected:
    WitchTest() : BuiltMachineSceneTest(9, "witch") {}

    static SpinData saved(const std::string& matrix, int freeCount = 0, std::int64_t totalWin = 0) {
        Json::Value grid;
        EXPECT_TRUE(ServerJson::parse(matrix, grid));
        SpinData s;
        s.matrix = SpinRecordReader::readGrid(grid);
        s.freeCount = freeCount;
        s.totalWin = totalWin;
        return s;
    }

    // Witch straight from these records, as the running scene, past its entrance; the steps it
    // starts from here on are noted with their frame.
    WitchSlotsScene* openOn(const std::vector<SpinData>& history = {saved(kBoard)}) {
        SlotsSceneData data;
        data.spinDatas = history;
        m_scene = stageMachine<WitchSlotsScene>(WitchSlotsScene::scene(data, witch), 1);
        h.log().clear();
        m_frame = 0;
        m_steps.clear();
        m_scene->watchSteps([this](const std::string&, const std::string& step) { m_steps[step] = m_frame; });
        return m_scene.get();
    }

    // Frames on, counted for the steps' notes.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.frames(1);
            ++m_frame;
        }
    }
    // Frames until `done` holds (bounded); false when it never did.
    bool runUntil(const std::function<bool()>& done, int limit = 1500) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            frames(1);
        }
        return false;
    }
    bool started(const std::string& step) const { return m_steps.count(step) > 0; }
    int startedAt(const std::string& step) const {
        const auto found = m_steps.find(step);
        return found == m_steps.end() ? -1 : found->second;
    }

    SlotsColumn* reel(int i) const { return m_scene->getColumns()[static_cast<size_t>(i)]; }
    // Sprites under `node` whose picture starts with `prefix`.
    std::vector<eng::Sprite*> spritesStarting(eng::Node* node, const std::string& prefix) {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(node))
            if (s->getResourceName().rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }

    GameInfo& witch = m_info;
    int m_frame = 0;
    std::map<std::string, int> m_steps;
};

}  // namespace witch_test
