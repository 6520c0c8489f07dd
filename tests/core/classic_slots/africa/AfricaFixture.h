#pragma once
// Africa on the machine fixture: the machine opened from its loading scene or straight from a
// history, spins answered by its files under tests/fixtures/machines/africa/, and readers of what
// the board, the bottom bar and the speakers show.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "network/ZQHTTPRequest.h"
#include "platform/PlatformAPI.h"
#include "util/ServerJson.h"

namespace africa_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("africa");
inline const std::string kHistoryPath = MachineServer::historyPath("africa");
// A tap of 300 ms.
constexpr int kTapFrames = 18;

class AfricaTest : public slots_scene_test::SceneTest {
protected:
    static std::string file(const std::string& name) { return "machines/africa/" + name + ".json"; }
    // The machine's downloaded folder.
    static std::string art(const std::string& name) { return PlatformAPI::getExtpath() + "africa/" + name; }

    // The scene runs: at once as the first one, else from the next frame (the last one leaves).
    void show(eng::Scene* scene) {
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
    }

    // Africa straight from a history answer's records, as the first scene, past its entrance.
    AfricaSlotsScene* openOn(const std::vector<SpinData>& history, int refreshWin = 0) {
        SlotsSceneData data;
        data.spinDatas = history;
        data.refreshWin = refreshWin;
        eng::Scene* scene = AfricaSlotsScene::scene(data, africa);
        EXPECT_NE(scene, nullptr);
        show(scene);
        h.frames(1);
        m_scene = h.find<AfricaSlotsScene>();
        eng::Audio::getInstance()->clearCalls();
        return m_scene.get();
    }
    AfricaSlotsScene* openEmpty() { return openOn({}); }

    // The next spin's answer is this file of the machine's fixtures.
    void answer(const std::string& name) { server.queue(kSpinPath, file(name)); }
    void answerAlways(const std::string& name) {
        server.setDefault(kSpinPath, testnet::Response::json(testing_support::fixture(file(name))));
    }

    void tapSpin() { tap(m_scene->getBottomBar()->getSpinButton()); }
    void tap(eng::Node* button, int heldFrames = kTapFrames) {
        const eng::Vec2 at = Harness::centreOf(button);
        h.touchDown(at);
        h.frames(heldFrames);
        h.touchUp(at);
    }
    // The spin's answer has arrived and been handled (in the frame settle runs).
    bool answered() { return h.settle(10.0); }
    // Frames until every reel has landed and reported (bounded); the frames it took.
    int untilLanded(int limit = 1200) {
        for (int n = 0; n < limit; ++n) {
            if (allStopped()) return n;
            h.frames(1);
        }
        return -1;
    }
    bool allStopped() const {
        for (SlotsColumn* reel : m_scene->getColumns()) {
            if (!reel->isStoped()) return false;
        }
        return true;
    }
    // The picture reel `reel` shows on `row` (0 = top).
    std::string symbolAt(int reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }

    // The records of a history fixture, as the loading scene hands them over.
    static std::vector<SpinData> history(const std::string& name) { return historyRecords(file(name)); }

    eng::RefPtr<AfricaSlotsScene> m_scene;
};

}  // namespace africa_test
