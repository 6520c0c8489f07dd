#pragma once
// Broadway on the machine fixture: the machine opened straight from a history (with its meter),
// spins answered by JSON written in the test or by its files under tests/fixtures/machines/broadway/,
// and readers of what the board, the meter and the speakers show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/broadway/BroadwaySlotsScene.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"
#include "text/TextLabel.h"
#include "ui/ProgressBar.h"

namespace broadway_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("broadway");

// A board of Broadway's shape without a scatter, a collection symbol or a 9.
inline const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]";
// The meter every test opens on: 12 of 50 points, a pool of 250,000, 1 point at bet 25.
inline const char* const kJackpot =
    R"({"count":12,"max":50,"last_max":50,"jackpot_pool":250000,"bet_to_collection":{"25":1,"50":2}})";

// A record's members: the board and what follows it.
inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, rest);
}
// A spin answer holding these records (joined by commas) and this meter.
inline std::string answerOf(const std::string& records, const std::string& jackpot = kJackpot,
                            const std::string& result = "") {
    return testing_support::spinAnswer(999250, records,
                                       result + (jackpot.empty() ? "" : R"("jackpot":)" + jackpot + ","));
}
// A winning line on the middle row over the first three reels, its cells chosen.
inline std::string middleLine(int win = 500) {
    return R"("win":)" + std::to_string(win) + R"(,"total_win":)" + std::to_string(win) +
           R"(,"combinations":[{"win":)" + std::to_string(win) +
           R"(,"element":8,"lineIndex":1,"winLine":[1,1,1,1,1],"lineChoose":[1,1,1,0,0]}])" +
           R"(,"choose":[[0,1,0],[0,1,0],[0,1,0],[0,0,0],[0,0,0]])";
}

class BroadwayTest : public slots_scene_test::BuiltMachineSceneTest<BroadwaySlotsScene> {
protected:
    BroadwayTest() : BuiltMachineSceneTest(18, "broadway") {}

    // The meter every test opens on.
    static BroadwayJackpot openingMeter() {
        BroadwayJackpot j;
        j.count = 12;
        j.max = 50;
        j.lastMax = 50;
        j.jackpotPool = 250000;
        j.betToCollection = {{25, 1}, {50, 2}};
        return j;
    }

    // Broadway straight from these records and this meter, as the running scene, past its entrance.
    BroadwaySlotsScene* openOn(const std::vector<SpinData>& history = {},
                               const BroadwayJackpot& jackpot = openingMeter()) {
        SlotsSceneData data;
        data.spinDatas = history;
        m_scene = stageMachine<BroadwaySlotsScene>(BroadwaySlotsScene::scene(data, broadway, jackpot), 1);
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        return m_scene.get();
    }

    bool allStopped() const {
        for (SlotsColumn* reel : m_scene->getColumns())
            if (!reel->isStoped()) return false;
        return true;
    }
    // Frames from now at which the chain's steps start, over `limit` frames (`during` before each).
    std::map<std::string, int> stepFrames(int limit, const std::function<void(int)>& during = nullptr) {
        std::map<std::string, int> at;
        int frame = 0;
        m_scene->watchSteps([&](const std::string& list, const std::string& step) {
            if (list == "chain" && !at.count(step)) at[step] = frame;
        });
        for (; frame < limit; ++frame) {
            if (during) during(frame);
            h.frames(1);
        }
        m_scene->watchSteps(nullptr);
        return at;
    }
    // The meter's texts.
    std::string points() const { return m_scene->getPointsLabel()->getString(); }
    std::string pool() const { return m_scene->getRewardLabel()->getString(); }
    std::string score() const { return m_scene->getScoreLabel()->getString(); }
    float bar() const { return m_scene->getProgress()->getPercentage(); }

    GameInfo& broadway = m_info;
};

}  // namespace broadway_test
