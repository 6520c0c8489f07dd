/*
 * Plays one spin as a chain of callbacks. onSpin locks the button, charges the bet, sets the reels
 * rolling and sends the request; requestFinished stores the decoded records in m_spinState and
 * stops reel 0 alone. Each landing then stops the next reel, and the last one shows the win and
 * unlocks the button. The records must be stored before the first stop, because landed reads the
 * later columns from them. The calls noted on the way let a test check this order.
 */
#pragma once
// The test machine: a 5x3, 40-line machine made the way every machine is made, a record of its own
// values and a small scene over the themed base. It records each call of the base's operations
// and plays a spin end to end against its machine server: charge, roll, ask, land, show.
#include <string>
#include <vector>

#include "../classic_slots/SlotsTestSupport.h"
#include "base/Log.h"
#include "classic_slots/reels/SlotsColumn.h"
#include "classic_slots/template/ThemedSlotsScene.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"

namespace slots_scene_test {

// Built on the first call and shared by every scene after it, so the reference stays valid for the
// whole run. The symbols' pictures are named through frame: id 1 gives africa_item_1.png.
inline const SlotsTheme& testTheme() {
    static const SlotsTheme theme = [] {
        SlotsTheme t;
        t.gameId = 7;
        t.word = "africa";
        t.requestWord = "africa";
        t.lines = 40;
        t.atlases = {"africa_items"};
        for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
        return t;
    }();
    return theme;
}

class TestMachineScene final : public ThemedSlotsScene {
public:
    static TestMachineScene* create(const GameInfo& info, const std::vector<SpinData>& history = {}) {
        auto* scene = new TestMachineScene();
        // The board is built only once initForMachine has succeeded. On failure the scene is not
        // yet autoreleased, so it is deleted here directly.
        if (!scene->initForMachine(info, history) || !scene->buildBoard()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    // A scene holding a new machine layer.
    static eng::Scene* scene(const GameInfo& info) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(create(info));
        return scene;
    }

    void preLoadingResources() override {
        note("preLoadingResources");
        ThemedSlotsScene::preLoadingResources();
    }
    void unloadResource() override {
        note("unloadResource");
        ThemedSlotsScene::unloadResource();
    }
    void onSpin() override {
        note("onSpin");
        lockSpin();
        // The bet is per line: 25 on 40 lines costs 1000 and earns 1000 experience. The cast comes
        // before the product, so the multiplication itself is done in 64 bits.
        reduceCredits(static_cast<std::int64_t>(spinState().bet) * getLinesCount());
        addExp(static_cast<std::int64_t>(spinState().bet) * getLinesCount());
        setWin(0, false, 0);
        for (SlotsColumn* reel : m_reels) reel->start();
        m_spin = slotstest::TestSlotsAPI::createSpinAPI(this, m_gameInfo, spinState().bet);
        m_spin->start();
    }
    void onStop() override { note("onStop"); }
    void onStartAutoSpin() override { note("onStartAutoSpin"); }
    void onStopAutoSpin() override { note("onStopAutoSpin"); }
    void onAutoSpin() override { note("onAutoSpin"); }
    void onFreeSpin() override { note("onFreeSpin"); }
    void onHelp() override { note("onHelp"); }
    void onToLobby() override {
        note("onToLobby");
        ThemedSlotsScene::onToLobby();
    }
    void onBetSelected(int bet) override {
        note("onBetSelected " + std::to_string(bet));
        ThemedSlotsScene::onBetSelected(bet);
    }
    void onBetCanceled() override {
        note("onBetCanceled");
        ThemedSlotsScene::onBetCanceled();
    }
    void onConnectError() override {
        note("onConnectError");
        ThemedSlotsScene::onConnectError();
    }

    void requestFinished(ZQHTTPRequest* request) override {
        // Only the request held in m_spin counts. One that finished without being decoded takes
        // the failure path, so records are read from a decoded answer alone, which needs at least
        // one record for front.
        if (request != m_spin.get()) return;
        if (!m_spin->isDecoded) return requestFailed(request);
        m_spinState.records = m_spin->m_spinDatas;
        note("answer");
        m_reels[0]->stop(m_spinState.records.front().matrix[0], 0.5f);
    }
    // Neither stops the reels nor unlocks the button: the way on is the dialog, whose OK leads to
    // onConnectError.
    void requestFailed(ZQHTTPRequest*) override {
        note("failed");
        showConnectionErrorDialog();
    }
    void onExit() override {
        // The request reports to this scene, so it is cancelled before the base leaves the stage.
        // m_spin is null when no spin was made.
        if (m_spin) m_spin->cancel();
        ThemedSlotsScene::onExit();
    }

    const std::vector<std::string>& calls() const { return m_calls; }
    const std::vector<SlotsColumn*>& reels() const { return m_reels; }

private:
    TestMachineScene() : ThemedSlotsScene(testTheme()) {}
    void note(const std::string& call) { m_calls.push_back(call); }

    bool buildBoard() {
        for (int i = 0; i < theme().board.reelCount(); ++i) {
            SlotsColumn* reel =
                SlotsColumn::create(eng::Size(140, 360), theme().board.rows(i), m_itemMap, {}, nullptr);
            if (!reel) return false;
            // The spacing equals the reel width of 140, so five reels stand at x 200, 340, 480,
            // 620 and 760.
            reel->setPosition(eng::Vec2(200 + 140.0f * i, 340));
            // landed works out which reel to stop next from this index, so it must match the
            // reel's place in m_reels.
            reel->setColumnIndex(i);
            reel->setStopedCallBack(eng::CallFuncWithObject::create(this, &TestMachineScene::landed, reel));
            m_slotsLayer->addChild(reel);
            m_reels.push_back(reel);
        }
        return true;
    }
    // One reel has landed: the next one stops, or the spin ends on the shared state the answer wrote.
    void landed(eng::Ref* reel) {
        // With five reels, index 1 gives 2 and that reel stops next; index 4 gives 5, past the
        // end, so the spin finishes.
        const size_t next = static_cast<size_t>(static_cast<SlotsColumn*>(reel)->getColumnIndex()) + 1;
        if (next < m_reels.size()) return m_reels[next]->stop(m_spinState.records.front().matrix[next], 0);
        note("landed");
        syncAccount();
        updateLevel();
        // The reels showed the first record's matrix, but the win is the last record's total; with
        // a single record both come from the same one.
        setWin(m_spinState.records.back().totalWin, true, 2.0f);
        unlockSpin(0);
    }

    std::vector<SlotsColumn*> m_reels;  // children of the board layer
    eng::RefPtr<slotstest::TestSlotsAPI> m_spin;
    std::vector<std::string> m_calls;
};

}  // namespace slots_scene_test
