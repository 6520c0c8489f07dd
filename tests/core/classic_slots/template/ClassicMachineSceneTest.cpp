// The landing animation the template plays from a machine's record, on a board whose reel 2 is shown
// by two wheels: the cells it marks (the scatter id on the board, or the answer's "scatter_matrix"),
// its tag by the reel's row whatever wheel shows the cell, where it sits, whether the cell hides
// under it, that a landing while its tag stands adds none, and that a record without one plays none;
// the spin's end, which waits for the landings that hold it and runs the chain once; and which answers
// let the auto-spin and free-spin buttons land the reels early.
#include "classic_slots/template/ClassicMachineScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "MachineFixture.h"
#include "art/Sprite.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/WheelNotice.h"
#include "network/ZQHTTPRequest.h"

namespace {

using testing_support::MachineServer;
using Mark = SlotsTheme::LandingAnimation::Mark;

// Five reels of three rows; reel 2's top row on a low wheel high up, its other two on one below.
SlotsTheme baseRecord() {
    SlotsTheme t;
    t.gameId = 91;
    t.word = "landing";
    t.requestWord = "landing";
    t.lines = 30;
    for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
    t.scatter = 9;
    t.board = testing_support::splitReelBoard();
    return t;
}

// The record each case opens the machine on.
SlotsTheme& landingRecord() {
    static SlotsTheme record = baseRecord();
    return record;
}
struct LandingRecord {
    static const SlotsTheme& get() { return landingRecord(); }
};
using LandingAPI = ThemedSlotsAPI<LandingRecord>;

class LandingMachine final : public ClassicMachine<LandingMachine, LandingAPI> {
private:
    friend class eng::Creation;
    LandingMachine() = default;
};

// Scatter ids on reel 1 row 1 and on reel 2 row 2 (its lower wheel's second row); the one mark of
// "scatter_matrix" on reel 2 row 1 (that wheel's first row), under a plain symbol.
const char* const kAnswer =
    R"({"status":"ok","result":{"account":{"credits":999250,"is_level_up":false},"data":[{"win":0,)"
    R"("matrix":[[1,2,3],[4,9,6],[7,8,9],[1,2,3],[4,5,6]],)"
    R"("scatter_matrix":[[0,0,0],[0,0,0],[0,1,0],[0,0,0],[0,0,0]]}]}})";

// A landing sprite as it was first seen: where it stood from its cell's centre, its picture, and
// whether its cell was shown then.
struct Seen {
    eng::Vec2 fromCell;
    std::string picture;
    bool cellShown = false;
};

class ClassicMachineSceneTest : public testing_support::MachineFixture {
protected:
    ClassicMachineSceneTest() {
        m_info.gameId = 91;
        m_info.name = "landing";
        m_info.gameUrl = server.url("") + MachineServer::machineRoot("landing");
        server.serve(spinPath(), testnet::Response::json(R"({"status":"error"})"));
    }
    ~ClassicMachineSceneTest() override { landingRecord() = baseRecord(); }

    static std::string spinPath() { return MachineServer::spinPath("landing"); }

    ClassicMachineScene* open() {
        eng::Scene* scene = LandingMachine::scene(SlotsSceneData(), m_info);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
        h.frames(10);
        m_scene = h.find<LandingMachine>();
        return m_scene.get();
    }
    // The cell on `row` of `reel` on the wheel that shows it.
    SlotsItem* cell(int reel, int row) const {
        const Board& board = landingRecord().board;
        for (int w = 0; w < board.wheelCount(); ++w) {
            const Board::Wheel wheel = board.wheel(w);
            if (wheel.reel == reel && row >= wheel.firstRow && row < wheel.firstRow + wheel.rows)
                return m_scene->getColumns()[static_cast<size_t>(w)]->getItemAtRow(row - wheel.firstRow);
        }
        ADD_FAILURE() << "no wheel shows reel " << reel << " row " << row;
        return nullptr;
    }
    bool cellShown(int reel, int row) const {
        SlotsItem* item = cell(reel, row);
        return item && item->getSymbol()->isVisible();
    }
    // Spins on kAnswer and, frame by frame until every wheel has landed, notes each new landing
    // sprite by its tag and tells `added` of it; false when the wheels never all landed.
    bool spinAndWatch(std::map<int, Seen>& seen, const std::function<void(int tag)>& added = nullptr) {
        server.queue(spinPath(), testnet::Response::json(kAnswer));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        const auto landed = [this] {
            for (SlotsColumn* wheel : m_scene->getColumns())
                if (!wheel->isStoped()) return false;
            return true;
        };
        for (int n = 0; n < 1800 && !landed(); ++n) {
            h.frames(1);
            if (ZQHTTPRequest::transfersInFlight() > 0 && !h.settle(10.0)) return false;
            std::vector<int> fresh;
            for (eng::Node* child : m_scene->getStopAnimLayer()->getChildren()) {
                const int tag = child->getTag();
                if (seen.count(tag)) continue;
                auto* sprite = dynamic_cast<eng::Sprite*>(child);
                const int reel = tag / 100, row = tag % 100;
                seen[tag] = {child->getPosition() - m_scene->cellPosition(static_cast<size_t>(reel), row),
                             sprite ? sprite->getResourceName() : "", cellShown(reel, row)};
                fresh.push_back(tag);
            }
            if (added) {
                for (int tag : fresh) added(tag);
            }
        }
        return landed();
    }
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int n = 0; n < limit && !done(); ++n) h.frames(1);
        return done();
    }

    GameInfo m_info;
    eng::RefPtr<ClassicMachineScene> m_scene;
};

TEST_F(ClassicMachineSceneTest, ALandedWheelPlaysTheRecordsAnimationOnEachCellItMarks) {
    struct Case {
        const char* name;
        Mark mark;
        bool hidesCell;
        eng::Vec2 offset;
        std::vector<int> tags;  // 100 x reel + row of each cell played on
    };
    const Case cases[] = {
        {"scatter ids on the board, hidden", Mark::ScatterId, true, eng::Vec2(0, 0), {101, 202}},
        {"marks of the scatter matrix, hidden", Mark::ScatterMatrix, true, eng::Vec2(0, 0), {201}},
        {"scatter ids, shown and 3 px down", Mark::ScatterId, false, eng::Vec2(0, -3), {101, 202}},
        {"marks, shown and moved", Mark::ScatterMatrix, false, eng::Vec2(4, 2), {201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotsTheme::LandingAnimation& landing = landingRecord().landing;
        landing.mark = c.mark;
        // Three seconds: the last wheel's landing still plays once every wheel has landed.
        landing.frames = 6;
        landing.frameTime = 0.5f;
        landing.hidesCell = c.hidesCell;
        landing.offset = c.offset;
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        std::map<int, Seen> seen;
        ASSERT_TRUE(spinAndWatch(seen)) << h.sceneTree();
        std::vector<int> tags;
        for (const auto& entry : seen) tags.push_back(entry.first);
        EXPECT_EQ(tags, c.tags);
        for (const auto& entry : seen) {
            SCOPED_TRACE("tag " + std::to_string(entry.first));
            EXPECT_EQ(entry.second.fromCell, c.offset);
            EXPECT_EQ(entry.second.picture, "landing_item_scatter_anim_0.png");
            EXPECT_EQ(entry.second.cellShown, !c.hidesCell);
        }
        if (!c.hidesCell) {
            // Something else hides a cell under a landing that leaves it shown: its end shows
            // nothing again.
            const int tag = c.tags.back();
            ASSERT_NE(m_scene->getStopAnimLayer()->getChildByTag(tag), nullptr);
            cell(tag / 100, tag % 100)->getSymbol()->setVisible(false);
            ASSERT_TRUE(until([this] { return m_scene->getStopAnimLayer()->getChildrenCount() == 0; }));
            EXPECT_FALSE(cellShown(tag / 100, tag % 100));
        }
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

TEST_F(ClassicMachineSceneTest, ALandingWhileItsTagStandsAddsNoneAndARecordWithoutOnePlaysNone) {
    SlotsTheme::LandingAnimation& landing = landingRecord().landing;
    landing.mark = Mark::ScatterMatrix;
    landing.frames = 6;
    landing.frameTime = 0.5f;
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    std::map<int, Seen> seen;
    int again = 0;
    ASSERT_TRUE(spinAndWatch(seen, [this, &again](int tag) {
        eng::Layer* layer = m_scene->getStopAnimLayer();
        eng::Node* standing = layer->getChildByTag(tag);
        // Reel 2's lower wheel reports again while its sprite plays, the later wheels still rolling.
        m_scene->onWheelStoped(WheelNotice::create(2, 3));
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        EXPECT_EQ(layer->getChildByTag(tag), standing);
        EXPECT_FALSE(cellShown(2, 1)) << "the cell stays hidden under it";
        ++again;
    })) << h.sceneTree();
    EXPECT_EQ(again, 1);
    h.director().replaceScene(eng::Scene::create());
    h.frames(2);

    landing = SlotsTheme::LandingAnimation();
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    seen.clear();
    ASSERT_TRUE(spinAndWatch(seen)) << h.sceneTree();
    EXPECT_TRUE(seen.empty());
}

TEST_F(ClassicMachineSceneTest, TheChainWaitsForTheLandingsThatHoldTheSpinsEndAndRunsOnce) {
    // Two marks on the last reel: their animations end in one frame, after every wheel has landed.
    const char* const twoOnTheLastReel =
        R"({"status":"ok","result":{"account":{"credits":999250,"is_level_up":false},"data":[{"win":0,)"
        R"("matrix":[[1,2,3],[4,5,6],[7,8,1],[1,2,3],[4,5,6]],)"
        R"("scatter_matrix":[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[1,1,0]]}]}})";
    struct Case {
        const char* name;
        bool holds;
        float pulse;
    };
    const Case cases[] = {
        {"held, swelling", true, 1.2f},
        {"held, its size kept", true, 0},
        {"not held", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotsTheme::LandingAnimation& landing = landingRecord().landing;
        landing.mark = Mark::ScatterMatrix;
        landing.frames = 6;
        landing.frameTime = 0.5f;
        landing.holdsSpinEnd = c.holds;
        landing.pulseScale = c.pulse;
        landing.pulseSeconds = 1.5f;
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        std::vector<std::string> steps;
        m_scene->watchSteps([&steps](const std::string& list, const std::string& step) {
            if (list == "chain") steps.push_back(step);
        });
        h.log().clear();
        server.queue(spinPath(), testnet::Response::json(twoOnTheLastReel));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        eng::Layer* layer = m_scene->getStopAnimLayer();
        const auto allLanded = [this] {
            for (SlotsColumn* wheel : m_scene->getColumns())
                if (!wheel->isStoped()) return false;
            return true;
        };
        float largest = 0;
        size_t playingAtChain = 99;
        bool landedAtChain = false;
        for (int n = 0; n < 1800 && playingAtChain == 99; ++n) {
            h.frames(1);
            if (ZQHTTPRequest::transfersInFlight() > 0) {
                ASSERT_TRUE(h.settle(10.0));
            }
            for (eng::Node* sprite : layer->getChildren()) largest = std::max(largest, sprite->getScaleX());
            if (h.log().contains("onSlotsMachineStoped")) {
                playingAtChain = layer->getChildrenCount();
                landedAtChain = allLanded();
            }
        }
        EXPECT_TRUE(landedAtChain);
        if (c.holds) {
            EXPECT_EQ(playingAtChain, 0u) << "the chain waits for both landings";
        } else {
            EXPECT_EQ(playingAtChain, 2u) << "the chain goes on under the landings";
        }
        if (c.pulse > 0) {
            EXPECT_NEAR(largest, c.pulse, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(largest, 1.0f);
        }
        h.frames(240);
        EXPECT_EQ(h.log().count("onSlotsMachineStoped"), 1u);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "collection"), 1);
        m_scene->watchSteps(nullptr);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

}  // namespace

TEST_F(ClassicMachineSceneTest, TheQuickStopFlagFollowsTheAnswersRecordsUnlessEveryAnswerSetsIt) {
    const std::string record = R"({"win":0,"matrix":[[1,2,3],[4,5,6],[7,8,1],[1,2,3],[4,5,6]]})";
    const auto answer = [&record](int records) {
        std::string data;
        for (int i = 0; i < records; ++i) data += (i ? "," : "") + record;
        return R"({"status":"ok","result":{"account":{"credits":999250,"is_level_up":false},"data":[)" + data +
               "]}}";
    };
    struct Case {
        bool everyAnswer;
        int records;
        bool quickStop;
    };
    const Case cases[] = {{false, 1, true}, {false, 2, false}, {true, 1, true}, {true, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "every answer " << c.everyAnswer << ", records " << c.records);
        landingRecord().quickStopOnEveryAnswer = c.everyAnswer;
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        server.queue(spinPath(), testnet::Response::json(answer(c.records)));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        EXPECT_FALSE(m_scene->spinState().quickStop) << "cleared by the spin";
        ASSERT_TRUE(h.settle(10.0));
        h.frames(1);
        EXPECT_EQ(m_scene->spinState().quickStop, c.quickStop);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}
