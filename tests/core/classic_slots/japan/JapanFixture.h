#pragma once
// Japan on the machine fixture: the machine opened straight from a history with its pools, spins
// answered by JSON written in the test, and the frames at which its reels are told to stop and
// report their landing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "SpinAnswers.h"
#include "classic_slots/double_up/JackpotPool.h"
#include "classic_slots/japan/JapanSlotsScene.h"
#include "classic_slots/template/BetRangeView.h"
#include "widgets/NumberLabel.h"

namespace japan_test {

using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("japan");
inline const std::string kPoolPath = MachineServer::machineRoot("japan") + "/app/japan.getjackpot";

// A board of Japan's 3, 4, 5, 4, 3 rows without a scatter or an animated symbol.
inline const char* const kBoard = "[[1,2,3],[4,5,6,7],[8,1,2,3,4],[5,6,7,8],[1,2,3]]";
// The pools every test opens on.
inline const char* const kPools = R"({"mini_pool":1500,"minor_pool":8000,"max_pool":50000,"grand_pool":250000})";

inline std::string record(const std::string& matrix, const std::string& rest = "") {
    return testing_support::spinRecord(matrix, rest);
}
// A spin answer holding these records (joined by commas) with these pools.
inline std::string answerOf(const std::string& records, const std::string& pools = kPools,
                            const std::string& result = "") {
    return testing_support::spinAnswer(982000, records,
                                       result + (pools.empty() ? "" : R"("jackpot":)" + pools + ","));
}

class JapanTest : public slots_scene_test::BuiltMachineSceneTest<JapanSlotsScene> {
protected:
    JapanTest() : BuiltMachineSceneTest(16, "japan") {
        server.serve(kPoolPath, testnet::Response::json(R"({"status":"error"})"));
    }

    static JackpotPool openingPools() { return JackpotPool({1500, 8000, 50000, 250000}); }

    // Japan straight from these records and pools, as the running scene, past its entrance.
    JapanSlotsScene* openOn(const std::vector<SpinData>& history = {}, const JackpotPool& pools = openingPools()) {
        SlotsSceneData data;
        data.spinDatas = history;
        m_scene = stageMachine<JapanSlotsScene>(JapanSlotsScene::scene(data, japan, pools), 1);
        eng::Audio::getInstance()->clearCalls();
        h.log().clear();
        return m_scene.get();
    }

    // Sprites on the effect layer showing a frame that starts with `stem`.
    int effects(const std::string& stem) {
        int n = 0;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            n += s->getResourceName().rfind(stem, 0) == 0;
        return n;
    }
    bool spinUnlocked() const { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }

    // The bet list opened and its row `row` chosen, as the player does.
    void chooseRow(int row) {
        m_scene->showBetRange();
        h.frames(30);
        eng::Node* rows = m_scene->getBottomBar()->getBetRangeView()->getRowsBackground();
        ASSERT_NE(rows, nullptr);
        h.tap(rows->getChildByTag(BetRangeView::kRowTag + row));
        h.frames(1);
    }
    // The four labels, mini, minor, max and grand.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& label : m_scene->getPoolLabels()) out.push_back(label->getString());
        return out;
    }
    bool signsShown() const {
        bool all = true;
        for (const auto& sign : m_scene->getPoolSigns()) all = all && sign->isVisible();
        return all;
    }
    bool buttonsLocked() const {
        SlotsBottomBar* bar = m_scene->getBottomBar();
        return !bar->getSpinButton()->isEnabled() && !bar->getTotalBetButton()->isEnabled() &&
               !bar->getPaytableButton()->isEnabled();
    }
    // Real time for the transfers alone: the held requests have reached the server.
    bool poolRequests(size_t n) const {
        for (int i = 0; i < 500; ++i) {
            if (server.requestsTo(kPoolPath).size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    GameInfo& japan = m_info;
};

}  // namespace japan_test
