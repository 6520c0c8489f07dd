#pragma once
// Knight on the machine fixture: the machine opened straight from a history with the reels it
// holds, spins answered by the test's own answers or its files under tests/fixtures/machines/knight/,
// and readers of the long wilds, the reels and the sounds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../../slots_scene/SceneFixture.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/records/SpinRecordReader.h"
#include "classic_slots/knight/KnightAPI.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "platform/PlatformAPI.h"
#include "util/ServerJson.h"

namespace knight_test {

using testing_support::Harness;
using testing_support::MachineServer;

inline const std::string kSpinPath = MachineServer::spinPath("knight");
inline const std::string kHistoryPath = MachineServer::historyPath("knight");
inline const char* const kLongWild = "knight_item_long_wild_anim_0.png";
inline const char* const kBoard = "[[1,2,3],[4,5,6],[7,8,1],[2,3,4],[5,6,7]]";

// A spin answer of one record: `record` holds the record's members after the board.
inline std::string oneRecord(const std::string& matrix, const std::string& record = "",
                             const std::string& result = "") {
    return R"({"status":"ok","result":{"account":{"credits":999250,"is_level_up":false},)" + result +
           R"("data":[{"win":0,"total_win":0,"matrix":)" + matrix + (record.empty() ? "" : "," + record) +
           "}]}}";
}

// A record of the history as the loading scene hands it over.
inline SpinData record(const std::vector<std::vector<int> >& matrix, int freeCount = 0) {
    SpinData r;
    r.matrix = matrix;
    r.freeCount = freeCount;
    return r;
}
inline const std::vector<std::vector<int> > kPlainBoard = {
    {1, 2, 3}, {4, 5, 6}, {7, 8, 1}, {2, 3, 4}, {5, 6, 7}};

class KnightTest : public slots_scene_test::SceneTest {
protected:
    KnightTest() {
        server.serveMachine("knight");
        knight.gameId = 6;
        knight.name = "knight";
        knight.gameUrl = server.url("") + MachineServer::machineRoot("knight");
    }

    static std::string art(const std::string& name) { return PlatformAPI::getExtpath() + "knight/" + name; }

    // A decoded history answer whose last record holds these reels, as the loading scene hands one
    // over with the records.
    KnightAPI* historyHolding(const std::vector<int>& held) const {
        std::string list;
        for (int reel : held) list += (list.empty() ? "" : ",") + std::to_string(reel);
        KnightAPI* answer = KnightAPI::createGetHistoryAPI(nullptr, knight);
        answer->decodeText(R"({"status":"ok","result":{"data":[{"matrix":)" + std::string(kBoard) +
                           R"(,"hold_columns":[)" + list + "]}]}}");
        EXPECT_EQ(answer->holdColumns(), held);
        return answer;
    }

    // Knight straight from these records and held reels, as the first scene, past its entrance.
    KnightSlotsScene* openOn(const std::vector<SpinData>& history, const std::vector<int>& held = {}) {
        SlotsSceneData data;
        data.spinDatas = history;
        if (!held.empty()) data.answer = historyHolding(held);
        eng::Scene* scene = KnightSlotsScene::scene(data, knight);
        m_scene = stageMachine<KnightSlotsScene>(scene, 1);
        eng::Audio::getInstance()->clearCalls();
        return m_scene.get();
    }
    KnightSlotsScene* openPlain(const std::vector<int>& held = {}) {
        return openOn({record(kPlainBoard)}, held);
    }

    void answerJson(const std::string& json) { server.queue(kSpinPath, testnet::Response::json(json)); }
    void tapSpin() { h.tap(m_scene->getBottomBar()->getSpinButton()); }
    // The spin's answer has arrived and been handled (in the frame settle runs).
    bool answered() { return h.settle(10.0); }
    // A tapped spin on this answer, up to the frame its answer was handled.
    void spinOn(const std::string& json) {
        answerJson(json);
        tapSpin();
        ASSERT_TRUE(answered());
    }
    bool allStopped() const {
        for (SlotsColumn* reel : m_scene->getColumns())
            if (!reel->isStoped()) return false;
        return true;
    }
    int untilLanded() {
        return until([this] { return allStopped(); });
    }

    // Where the long wilds stand, left to right.
    std::vector<eng::Vec2> longWildPlaces() const {
        std::vector<eng::Vec2> at;
        for (eng::Sprite* s : m_scene->longWilds()) at.push_back(s->getPosition());
        return at;
    }
    static std::vector<eng::Vec2> places(std::initializer_list<float> xs) {
        std::vector<eng::Vec2> at;
        for (float x : xs) at.emplace_back(x, 360);
        return at;
    }

    // What running sprites show over the next `frames` drawn frames: per sprite the frames shown and
    // the drawn frame in which it first changed (-1: never).
    struct Shown {
        std::set<std::string> frames;
        int firstChange = -1;
    };
    std::vector<Shown> framesShown(const std::vector<eng::Sprite*>& shown, int frames) {
        std::vector<eng::RefPtr<eng::Sprite> > sprites(shown.begin(), shown.end());
        std::vector<Shown> out(sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) out[i].frames.insert(sprites[i]->getResourceName());
        for (int n = 1; n <= frames; ++n) {
            h.frames(1);
            for (size_t i = 0; i < sprites.size(); ++i) {
                const std::string& now = sprites[i]->getResourceName();
                if (out[i].firstChange < 0 && !out[i].frames.count(now)) out[i].firstChange = n;
                out[i].frames.insert(now);
            }
        }
        return out;
    }

    GameInfo knight;
    eng::RefPtr<KnightSlotsScene> m_scene;
};

}  // namespace knight_test
