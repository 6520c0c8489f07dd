#pragma once
// Aladdin on the machine fixture: the machine opened straight from a history, spins answered by JSON
// written in the test, and readers of what the board, the layers and the speakers show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "Vibrations.h"
#include "art/Sprite.h"
#include "classic_slots/aladdin/AladdinSlotsScene.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"
#include "util/ServerJson.h"

namespace aladdin_test {

using testing_support::Harness;
using testing_support::MachineServer;
using testing_support::Vibrations;

inline const std::string kSpinPath = MachineServer::spinPath("aladdin");

// A board of Aladdin's shape: no lord, wild or lamp.
inline const char* const kBoard = "[[1,2,3,4],[5,6,7,8],[9,10,1,2],[3,4,5,6],[7,8,9,10]]";
inline const char* const kNoMarks = "[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]";

// A grid of Aladdin's shape holding `on` on each (reel, row) listed and `board`'s value elsewhere.
inline std::string gridWith(const std::vector<std::pair<int, int> >& cells, int on,
                            const int (&board)[5][4]) {
    std::string out = "[";
    for (int reel = 0; reel < 5; ++reel) {
        out += reel ? ",[" : "[";
        for (int row = 0; row < 4; ++row) {
            const bool listed =
                std::find(cells.begin(), cells.end(), std::make_pair(reel, row)) != cells.end();
            out += (row ? "," : "") + std::to_string(listed ? on : board[reel][row]);
        }
        out += "]";
    }
    return out + "]";
}
// 1 on each cell listed, 0 elsewhere.
inline std::string marks(const std::vector<std::pair<int, int> >& cells) {
    static const int none[5][4] = {};
    return gridWith(cells, 1, none);
}
// kBoard with a lamp on each cell listed.
inline std::string lampBoard(const std::vector<std::pair<int, int> >& cells) {
    static const int plain[5][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 1, 2}, {3, 4, 5, 6}, {7, 8, 9, 10}};
    return gridWith(cells, AladdinTheme::kLamp, plain);
}

// A record's members: the board and what follows it.
inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, R"("free_count":0)" + (rest.empty() ? "" : "," + rest));
}
// A spin answer holding these records, `result` members before them.
inline std::string answerOf(const std::vector<std::string>& records, const std::string& result = "") {
    return testing_support::spinAnswer(998750, testing_support::joinedRecords(records), result);
}

class AladdinTest : public slots_scene_test::BuiltMachineSceneTest<AladdinSlotsScene> {
protected:
    AladdinTest() : BuiltMachineSceneTest(1, "aladdin") { Vibrations::start(); }

    static SpinData saved(const std::string& matrix, int freeCount = 0, std::int64_t totalWin = 0) {
        Json::Value grid;
        EXPECT_TRUE(ServerJson::parse(matrix, grid));
        SpinData s;
        s.matrix = SpinRecordReader::readGrid(grid);
        s.freeCount = freeCount;
        s.totalWin = totalWin;
        return s;
    }

    // Aladdin straight from these records, as the running scene, past its entrance; what it played
    // on arrival stays heard.
    AladdinSlotsScene* openOn(const std::vector<SpinData>& history = {}, std::int64_t refreshWin = 0) {
        SlotsSceneData data;
        data.spinDatas = history;
        data.refreshWin = refreshWin;
        eng::Scene* scene = AladdinSlotsScene::scene(data, aladdin);
        m_scene = stageMachine<AladdinSlotsScene>(scene, 1);
        if (m_scene)
            m_scene->watchSteps([this](const std::string& list, const std::string& step) {
                if (list == "chain") m_steps.push_back(step);
            });
        h.log().clear();
        return m_scene.get();
    }
    // A spin on this answer, up to the frame it was handled; the sounds heard from then on (those
    // before in spinCalls).
    void spinOn(const std::string& json) {
        m_steps.clear();
        server.queue(kSpinPath, testnet::Response::json(json));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        spinCalls = eng::Audio::getInstance()->calls();
        eng::Audio::getInstance()->clearCalls();
        Vibrations::start();
    }
    int steps(const std::string& name) const {
        return static_cast<int>(std::count(m_steps.begin(), m_steps.end(), name));
    }
    // Frames until `done` holds, each frame told to `each` after it ran; the frames it took, or -1.
    int frameUntil(const std::function<bool()>& done, const std::function<void(int)>& each = nullptr,
                   int limit = 3000) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
            if (each) each(n + 1);
        }
        return -1;
    }

    GameInfo& aladdin = m_info;
    std::vector<std::string> m_steps;
    // What the speakers were told from the spin's tap to its answer.
    std::vector<eng::AudioCall> spinCalls;
};

}  // namespace aladdin_test
