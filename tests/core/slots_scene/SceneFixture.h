#pragma once
// What the machine-scene tests share: the player and machine record every machine test starts from,
// the bottom bar's art sizes, the test machine run as the
// first scene or entered through the game's cross-fade, and the sounds it played.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Files.h"
#include "MachineFixture.h"
#include "TestMachineScene.h"
#include "art/ArtManifest.h"
#include "art/Sprite.h"
#include "base/Ref.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/reels/SlotsItem.h"
#include "platform/PlatformAPI.h"
#include "services/Audio.h"
#include "util/DataCenter.h"
#include "util/ServerJson.h"
#include "util/Util.h"

namespace slots_scene_test {

// The player and machine every machine test starts from.
using MachineFixture = testing_support::MachineFixture;

class SceneTest : public MachineFixture {
protected:
    SceneTest() {
        eng::ArtManifest& art = eng::ArtManifest::getInstance();
        art.set("to_lobby_button.png", eng::Size(80, 60));
        art.set("spin_button.png", eng::Size(120, 100));
        art.set("total_bet_button.png", eng::Size(160, 44));
        art.set("total_bet_button_close.png", eng::Size(160, 44));
        art.set("paytable_button.png", eng::Size(160, 44));
        art.set("bet_range_bg.png", eng::Size(260, 400));
    }
    ~SceneTest() override { eng::ArtManifest::getInstance().clear(); }

    GameInfo& machine() { return africa; }

    // The machine as the first scene: on stage and past its entrance at once.
    TestMachineScene* open() {
        m_machine = TestMachineScene::create(machine());
        EXPECT_TRUE(m_machine);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(m_machine.get());
        if (h.runningScene()) {
            h.director().replaceScene(scene);  // the last machine leaves the stage
            h.frames(1);
        } else {
            h.run(scene);
        }
        eng::Audio::getInstance()->clearCalls();
        return m_machine.get();
    }
    // The machine entered from another scene through the 36-frame cross-fade, which is still running.
    TestMachineScene* enter() {
        h.run(eng::Scene::create());
        h.frames(1);
        m_machine = TestMachineScene::create(machine());
        EXPECT_TRUE(m_machine);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(m_machine.get());
        Util::replaceScene(scene);
        h.frames(1);
        eng::Audio::getInstance()->clearCalls();
        return m_machine.get();
    }

    // `scene` as the running scene (the one running before leaves the stage), `frames` frames on;
    // the `Machine` on it.
    template <class Machine>
    Machine* stageMachine(eng::Scene* scene, int frames) {
        EXPECT_NE(scene, nullptr);
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
        h.frames(frames);
        return h.find<Machine>();
    }
    // Frames until `done` holds (bounded); the frames it took, or -1.
    int until(const std::function<bool()>& done, int limit = 1500) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
        }
        return -1;
    }
    // Frames until the chain after the last landing has started.
    int untilStopped() {
        return until([this] { return h.log().contains("onSlotsMachineStoped"); });
    }

    // The sound effects played, in order.
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> out;
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls())
            if (c.op == "playEffect") out.push_back(c.file);
        return out;
    }
    int played(const std::string& file) const {
        const std::vector<std::string> files = effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    int effects() const { return static_cast<int>(effectFiles().size()); }
    int playedPrefix(const std::string& prefix) const {
        const std::vector<std::string> files = effectFiles();
        return static_cast<int>(std::count_if(files.begin(), files.end(), [&](const std::string& f) {
            return f.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    int musicCalls(const std::string& op, const std::string& musicFile) const {
        int n = 0;
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls())
            n += c.op == op && c.file == musicFile;
        return n;
    }
    // The sprites under `node` showing this frame, and how many they are.
    std::vector<eng::Sprite*> spritesOf(eng::Node* node, const std::string& frame) {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(node))
            if (s->getResourceName() == frame) out.push_back(s);
        return out;
    }
    int spriteCount(eng::Node* node, const std::string& frame) {
        return static_cast<int>(spritesOf(node, frame).size());
    }
    // The pictures `sprite` shows in turn, frame by frame until it has left its parent (bounded); the
    // frames it shows nothing are left out.
    std::vector<std::string> picturesUntilGone(eng::Sprite* sprite, int limit = 600) {
        const eng::RefPtr<eng::Sprite> kept(sprite);
        std::vector<std::string> shown;
        for (int frame = 0; frame < limit && kept->getParent(); ++frame) {
            h.frames(1);
            const std::string& name = kept->getResourceName();
            if (!name.empty() && (shown.empty() || shown.back() != name)) shown.push_back(name);
        }
        return shown;
    }
    // The records of the history answer in this file of tests/fixtures/, as the loading scene hands
    // them over.
    static std::vector<SpinData> historyRecords(const std::string& fixtureFile) {
        Json::Value parsed;
        EXPECT_TRUE(ServerJson::parse(testing_support::fixture(fixtureFile), parsed));
        return SpinRecordReader::readSpins(ServerJson::member(ServerJson::member(parsed, "result"), "data"));
    }
    std::vector<std::string> calls() const { return m_machine->calls(); }
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : m_machine->calls()) n += c == call;
        return n;
    }
    // The machine list is the running scene (the route the lobby registers tags it 8888).
    bool onMachineList() { return h.runningScene() && h.runningScene()->getTag() == Util::kReloginSceneTag; }

    // Kept past its scene, so what it recorded can be read after it has left.
    eng::RefPtr<TestMachineScene> m_machine;
};

// One built machine on the scene fixture, served under its word: its record, its downloaded art,
// spins answered by JSON written in the test, and readers of the cells its reels show.
template <class Scene>
class BuiltMachineSceneTest : public SceneTest {
protected:
    BuiltMachineSceneTest(int gameId, const std::string& word, const std::string& requestWord = "")
        : m_word(word), m_requestWord(requestWord.empty() ? word : requestWord) {
        m_info.gameId = gameId;
        m_info.name = word;
        m_info.gameUrl = server.url("") + testing_support::MachineServer::machineRoot(word);
        server.serveMachine(word, m_requestWord);
    }
    std::string spinPath() const { return testing_support::MachineServer::spinPath(m_word, m_requestWord); }

    // The machine's downloaded folder.
    std::string art(const std::string& name) const { return PlatformAPI::getExtpath() + m_word + "/" + name; }

    // A spin on this answer, up to the frame it was handled; the sounds heard until then forgotten.
    void spinOn(const std::string& json) {
        server.queue(spinPath(), testnet::Response::json(json));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
        eng::Audio::getInstance()->clearCalls();
    }
    // The picture reel `reel` shows on `row` (0 = top), and whether it is shown.
    std::string symbolAt(int reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }
    bool cellShown(int reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[static_cast<size_t>(reel)]->getItemAtRow(row);
        return cell && cell->getSymbol() && cell->getSymbol()->isVisible();
    }

    // When each wheel was told to stop (stopped rolling) and when it reported (landed), in frames
    // from now, until every wheel has landed (bounded); `during` runs before each frame with its number.
    struct Stops {
        std::vector<int> told;
        std::vector<int> landed;
    };
    Stops followStops(const std::function<void(int)>& during = nullptr) {
        const std::vector<SlotsColumn*>& wheels = m_scene->getColumns();
        Stops s{std::vector<int>(wheels.size(), -1), std::vector<int>(wheels.size(), -1)};
        for (int frame = 0; frame < 900; ++frame) {
            if (during) during(frame);
            bool all = true;
            for (size_t i = 0; i < wheels.size(); ++i) {
                if (s.told[i] < 0 && !wheels[i]->isRolling()) s.told[i] = frame;
                if (s.landed[i] < 0 && wheels[i]->isStoped()) s.landed[i] = frame;
                all = all && s.landed[i] >= 0;
            }
            if (all) break;
            h.frames(1);
        }
        return s;
    }

    // From now on, the frame (counted by frame()) each step first starts at: the chain's by name, the
    // spin's as "spin <step>"; `onStep` hears each chain step as it starts.
    void watchSteps(std::function<void(const std::string&)> onStep = nullptr) {
        m_frame = 0;
        m_stepAt.clear();
        m_onStep = std::move(onStep);
        m_scene->watchSteps([this](const std::string& list, const std::string& step) {
            const std::string name = list == "chain" ? step : list + " " + step;
            if (!m_stepAt.count(name)) m_stepAt[name] = m_frame;
            if (list == "chain" && m_onStep) m_onStep(step);
        });
    }
    // The same, for the chain's steps alone.
    void watchChain() { watchSteps(); }
    void TearDown() override {
        if (m_scene) m_scene->watchSteps(nullptr);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.frames(1);
            ++m_frame;
        }
    }
    // Frames (counted by frame()) until the chain step `step` has started; false past `limit`.
    bool untilStep(const std::string& step, int limit = 900) {
        for (int i = 0; i < limit && !m_stepAt.count(step); ++i) frame();
        return m_stepAt.count(step) > 0;
    }
    // The frame the step started at; -1 when it has not.
    int stepAt(const std::string& step) const {
        const auto found = m_stepAt.find(step);
        return found != m_stepAt.end() ? found->second : -1;
    }

    const std::string m_word;
    const std::string m_requestWord;
    GameInfo m_info;
    eng::RefPtr<Scene> m_scene;
    std::map<std::string, int> m_stepAt;
    std::function<void(const std::string&)> m_onStep;
    int m_frame = 0;
};

}  // namespace slots_scene_test
