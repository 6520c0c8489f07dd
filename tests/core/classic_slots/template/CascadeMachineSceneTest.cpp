// The cascade family on a machine of its own: after the landing every record but the last is one
// step (its cells lifted, a badge lit, the next record's symbols dropped into the clipped reels by
// the removed rows), the chain going on with the collection step without the five-of-a-kind and
// lines steps; a record before the last without a line ends the cascade there; answers with a record
// off the board are refused; the fire loop runs from its badge to the end, and leaving stops it.
#include "classic_slots/template/CascadeMachineScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MachineFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/template/ClassicMachine.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"
#include "services/Audio.h"
#include "ui/ClipNode.h"

namespace {

using testing_support::MachineServer;

// Cells 100 high: reel i stands 150 x 300 with its lower left corner at (25 + 150 i, 150).
constexpr float kCell = 100;

// Builds the record anew on every call, so the fixture can restore the shared one with it. Symbols
// exist for ids 1 to 9, which bounds the fill values the tests may give recordOf: the seven-record
// cascade goes up to 7. The frame of id 4 is "cascade_item_4.png", the name the drop test looks
// for. CascadeMachineScene::cascadeRecord gets the theme last, with the board and badges already
// in place.
SlotsTheme baseRecord() {
    SlotsTheme t;
    t.gameId = 93;
    t.word = "cascade";
    t.requestWord = "cascade";
    t.lines = 30;
    t.board = Board::uniform(5, 3, eng::Size(150, 300), 100, 150, 300);
    for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
    t.ticketEvent = false;
    t.freeSpin.fadeBackground = false;
    t.cascade.badges = 4;
    t.cascade.fireSound = "sound/cascade_fire";
    CascadeMachineScene::cascadeRecord(t);
    return t;
}
// One mutable record shared by all the tests of this process, initialised on first use. The
// machine reads the same object through CascadeRecord::get, so whatever a test changes here
// reaches the next scene, until the fixture's destructor puts the base record back.
SlotsTheme& cascadeRecord() {
    static SlotsTheme record = baseRecord();
    return record;
}
// The accessor type ThemedSlotsAPI takes as its parameter. It hands out a const view of the shared
// record and owns nothing.
struct CascadeRecord {
    static const SlotsTheme& get() { return cascadeRecord(); }
};
using CascadeAPI = ThemedSlotsAPI<CascadeRecord>;

// Replaces the scene's presentation hooks with entries in a list, so a test can compare when they
// ran instead of looking at pixels. None of the overrides calls the base version.
class CascadeMachine final : public ClassicMachine<CascadeMachine, CascadeAPI, CascadeMachineScene> {
public:
    // The hooks as they ran, each with the frame the test was at.
    std::vector<std::pair<std::string, int> > events;
    // Stands at 0 until open() points it at the test's own counter, so a hook that runs during the
    // opening frames is entered with frame 0.
    std::function<int()> now = [] { return 0; };

    // The frame of the nth occurrence counted from 0, or -1 when there are not that many. The
    // count goes down only on a matching name, because && stops before nth-- otherwise: at("move",
    // 2) passes two "move" entries and returns the frame of the third.
    int at(const std::string& event, int nth = 0) const {
        for (const auto& e : events) {
            if (e.first == event && nth-- == 0) return e.second;
        }
        return -1;
    }
    int times(const std::string& event) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const auto& e) { return e.first == event; }));
    }

protected:
    // The step number becomes part of the name, so the first step is found as "lift 0". The tests
    // treat this entry as the start of a step and measure the sound and the badge from it.
    void highlightStarted(int step) override { events.emplace_back("lift " + std::to_string(step), now()); }
    void playMoveBadgeSound() override { events.emplace_back("move", now()); }
    void showBadgeLit(int badge) override { events.emplace_back("badge " + std::to_string(badge), now()); }
    // Emptying the list here means events holds just what ran since the last reset, so the indexes
    // given to at() start again from 0.
    void resetLadder() override { events.clear(); }

private:
    friend class eng::Creation;
    CascadeMachine() = default;
};

// A record of 5 x 3 showing `fill` on every cell but reel 0's (7, 8, 9), with the chosen cells
// and a line when `choose` is given.
std::string recordOf(int fill, const std::string& choose = "", int win = 100, int rows = 3) {
    // Reel 0 shows three different symbols so that its rows can be told apart, and it keeps three
    // rows whatever `rows` says. recordOf(2, "", 100, 2) therefore gives
    // [[7,8,9],[2,2],[2,2],[2,2],[2,2]], which does not fit the 5 x 3 board.
    std::string matrix = "[[7,8,9]";
    for (int reel = 1; reel < 5; ++reel) {
        matrix += ",[";
        for (int row = 0; row < rows; ++row) matrix += (row ? "," : "") + std::to_string(fill);
        matrix += "]";
    }
    matrix += "]";
    // Without a choose the record has a win amount but no winning line. That is right for a last
    // record; placed before the last one, it ends the cascade early. With a choose, the line's
    // marks cover the first three reels, short of a five of a kind.
    if (choose.empty()) {
        const std::string amount = std::to_string(win);
        return R"({"win":)" + amount + R"(,"total_win":)" + amount + R"(,"matrix":)" + matrix + "}";
    }
    return testing_support::spinRecord(
        matrix, testing_support::lineWin("[1,1,1,1,1]", "[1,1,1,0,0]", win) + R"(,"choose":)" + choose);
}
// A "choose" marking rows `rows` of reel 0 only.
std::string reel0Choose(const std::vector<int>& rows, int mark = 1) {
    // Rows must be 0 to 2, since they index a fixed array of three without a check. Rows {0, 2}
    // with the default mark give [[1,0,1],[0,0,0],...]; an empty list gives a choose of zeros,
    // which is still a non-empty string to recordOf.
    std::array<int, 3> cells{0, 0, 0};
    for (int r : rows) cells[static_cast<size_t>(r)] = mark;
    return "[[" + std::to_string(cells[0]) + "," + std::to_string(cells[1]) + "," + std::to_string(cells[2]) +
           "],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]";
}
// Marks the middle cell of reels 0, 1 and 2, matching the three reels the line of recordOf covers;
// reels 3 and 4 lose nothing.
const std::string kMiddleChosen = "[[0,1,0],[0,1,0],[0,1,0],[0,0,0],[0,0,0]]";

// `result` is a raw piece of JSON set into the answer, so a non-empty one brings its own trailing
// comma, as the big-win case does.
std::string answerOf(const std::vector<std::string>& records, const std::string& result = "") {
    return testing_support::spinAnswer(999250, testing_support::joinedRecords(records), result);
}

class CascadeMachineSceneTest : public testing_support::MachineFixture {
protected:
    // The standing reply on the spin path is an error, so a test has to queue the answer it wants
    // before the request goes out.
    CascadeMachineSceneTest() {
        m_info.gameId = 93;
        m_info.name = "cascade";
        m_info.gameUrl = server.url("") + MachineServer::machineRoot("cascade");
        server.serve(spinPath(), testnet::Response::json(R"({"status":"error"})"));
    }
    // The record outlives the fixture, so it is reset here; otherwise a change made by one test
    // would leak into the next one's machine.
    ~CascadeMachineSceneTest() override { cascadeRecord() = baseRecord(); }

    static std::string spinPath() { return MachineServer::spinPath("cascade"); }

    // Opens a fresh machine, and may be called again within a test after leave(). The recorders
    // are attached only after ten frames, so chain steps from the opening are not recorded. The
    // result is null if no machine scene came up, and the callers assert on that.
    CascadeMachine* open() {
        m_steps.clear();
        eng::Scene* scene = CascadeMachine::scene(SlotsSceneData(), m_info);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
        h.frames(10);
        m_scene = h.find<CascadeMachine>();
        if (!m_scene) return nullptr;
        m_scene->now = [this] { return m_frame; };
        // Other step lists are reported through the same callback, so the name is filtered to keep
        // a step of another list out of the timings.
        m_scene->watchSteps([this](const std::string& list, const std::string& step) {
            if (list == "chain") m_steps.emplace_back(step, m_frame);
        });
        return m_scene.get();
    }
    void leave() {
        // The watcher captures the fixture and writes into m_steps, so it is detached before the
        // scene goes. m_scene still holds a reference afterwards, which lets a test read the
        // machine's events once it has left.
        if (m_scene) m_scene->watchSteps(nullptr);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
    // A spin on `answer`, up to the frame its answer was taken (frame 0 of the test's count).
    void spinOn(const std::string& answer) {
        // The log and the audio calls are emptied so that later counts belong to this spin alone.
        // The answer is queued before the tap, because the tap sends the request. m_steps is not
        // cleared here: stepAt returns the first match, so the tests open a new machine for each
        // spin they time.
        h.log().clear();
        eng::Audio::getInstance()->clearCalls();
        server.queue(spinPath(), testnet::Response::json(answer));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        // A failed assertion returns from this helper only; the calling test goes on, with m_frame
        // not reset.
        ASSERT_TRUE(h.settle(10.0));
        m_frame = 0;
    }
    // Frames until `done` holds, each frame first told to `each`; the frames run, or -1.
    int until(const std::function<bool()>& done, const std::function<void()>& each = nullptr, int limit = 3000) {
        // The condition is tested before each frame, so one that already holds returns 0 and runs
        // nothing. `each` is called after the frame and the counter have advanced. The check after
        // the loop covers a condition met by the very last frame: with a limit of 3 that returns
        // 3, not -1.
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
            ++m_frame;
            if (each) each();
        }
        return done() ? limit : -1;
    }
    // Moves the test's counter along with the engine. A direct h.frames call leaves m_frame
    // behind, so anything timed against recorded events has to go through here or until().
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.frames(1);
            ++m_frame;
        }
    }
    // First occurrence only, and -1 if the step has not started, which the tests also use as the
    // "not yet" condition for until().
    int stepAt(const std::string& step) const {
        for (const auto& s : m_steps) {
            if (s.first == step) return s.second;
        }
        return -1;
    }
    // A missing cell or symbol reads as an empty name, so a comparison fails with a message
    // instead of crashing.
    std::string symbolAt(size_t reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[reel]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }
    // False for a missing symbol as well as for a hidden one. A cell whose symbol is falling in
    // the drop layer counts as not shown.
    bool cellShown(size_t reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[reel]->getItemAtRow(row);
        return cell && cell->getSymbol() && cell->getSymbol()->isVisible();
    }
    // The sound effects started whose files hold `name`.
    int effectsWith(const std::string& name) const {
        // Counts from the last clearCalls, normally the one in spinOn. The comparison adds 1 or 0
        // per call.
        int n = 0;
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls())
            n += c.op == "playEffect" && c.file.find(name) != std::string::npos;
        return n;
    }
    int audioCalls(const std::string& op) const {
        int n = 0;
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls()) n += c.op == op;
        return n;
    }

    GameInfo m_info;
    // Keeps the machine alive after its scene has been replaced, so its recorded events stay
    // readable.
    eng::RefPtr<CascadeMachine> m_scene;
    std::vector<std::pair<std::string, int> > m_steps;
    // Counts frames since the answer was taken; advanced by until() and frames() and set back to 0
    // by spinOn.
    int m_frame = 0;
};

TEST_F(CascadeMachineSceneTest, TheCascadeStepFollowsTheLandingAndNeitherFiveOfAKindNorLinesRemain) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    const std::vector<std::string> expected = {"landing", "cascade", "collection", "level-up", "big win",
                                               "free spins"};
    EXPECT_EQ(m_scene->chainNames(), expected);
    leave();
}

// Separates the moment a reel is told to stop from the moment it stands still. Left alone, a reel
// waits for the one before it to land; the stop button spaces the orders 9 frames apart, and the
// other two buttons give them all at once.
TEST_F(CascadeMachineSceneTest, TheReelsLandOneAfterTheOtherAndTheButtonsHurryThemWithoutSuspense) {
    struct Case {
        const char* name;
        std::function<void(CascadeMachine*)> press;  // on the frame the answer was taken; none: wait
        std::vector<int> told;                       // frames from the answer; -1: 30 after the one before landed
    };
    const Case cases[] = {
        {"left alone", nullptr, {30, -1, -1, -1, -1}},
        {"the stop button", [](CascadeMachine* m) { m->onStop(); }, {0, 9, 18, 27, 36}},
        {"the auto-spin button", [](CascadeMachine* m) { m->onAutoSpin(); }, {0, 0, 0, 0, 0}},
        {"the free-spin button", [](CascadeMachine* m) { m->onFreeSpin(); }, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        // Scatters on three reels hold nothing back.
        spinOn(answerOf({recordOf(1, kMiddleChosen), recordOf(2)}));
        EXPECT_TRUE(m_scene->spinState().quickStop) << "every answer lets the buttons hurry the reels";
        if (c.press) c.press(m_scene.get());
        // -1 means not seen yet, so only the first frame of each state is kept. The reels are read
        // before the frame runs, so a reel stopped directly by the button press counts as frame 0.
        std::vector<int> told(5, -1), landed(5, -1);
        for (int frame = 0; frame < 600 && landed[4] < 0; ++frame) {
            for (size_t i = 0; i < 5; ++i) {
                SlotsColumn* reel = m_scene->getColumns()[i];
                if (told[i] < 0 && !reel->isRolling()) told[i] = frame;
                if (landed[i] < 0 && reel->isStoped()) landed[i] = frame;
            }
            h.frames(1);
        }
        for (size_t i = 0; i < 5; ++i) {
            // A -1 in the table makes the expectation relative: if reel 0 landed on frame 80, reel
            // 1 should be told on frame 110. Reel 0 has a fixed frame in every case, so landed[i -
            // 1] is never read before the first element.
            const int expected = c.told[i] >= 0 ? c.told[i] : landed[i - 1] + 30;
            EXPECT_NEAR(told[i], expected, 1) << "reel " << i;
        }
        leave();
    }
}

// Checks the timetable of a step for cascades of several lengths. Counted from the landing, step 0
// lifts at 0, sounds at 120 and lights its badge at 180; step 1 follows at 240, 360 and 420.
TEST_F(CascadeMachineSceneTest, EachStepLiftsItsCellsLightsItsBadgeAndDropsTheNextRecordOnTime) {
    struct Case {
        const char* name;
        int records;
        std::vector<int> badges;
        bool fire;
    };
    // Four badges, the fire from badge 2; past the last badge the last lights again.
    const Case cases[] = {
        {"one record", 1, {}, false},
        {"three records", 3, {0, 1}, false},
        {"four records", 4, {0, 1, 2}, true},
        {"seven records", 7, {0, 1, 2, 3, 3, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        std::vector<std::string> records;
        // Every record but the last gets a line and chosen cells, so n records make n - 1 steps.
        // Three records show fills 1, 2 and 3 with wins of 100, 200 and 300.
        for (int k = 0; k + 1 < c.records; ++k) records.push_back(recordOf(k + 1, kMiddleChosen, 100 * (k + 1)));
        records.push_back(recordOf(c.records, "", 100 * c.records));
        spinOn(answerOf(records));
        ASSERT_GE(until([this] { return stepAt("collection") >= 0; }), 0) << h.sceneTree();
        const int landed = stepAt("cascade");
        ASSERT_GE(landed, 0);
        const int steps = c.records - 1;
        std::vector<int> lit, litAt;
        for (const auto& e : m_scene->events) {
            // The list also holds lifts and sounds; only badge entries are kept, and the number
            // starts after the six characters of "badge ".
            if (e.first.rfind("badge ", 0) != 0) continue;
            lit.push_back(std::stoi(e.first.substr(6)));
            litAt.push_back(e.second);
        }
        EXPECT_EQ(lit, c.badges);
        int highlight = landed;
        for (int k = 0; k < steps; ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            const int lift = m_scene->at("lift " + std::to_string(k));
            ASSERT_GE(lift, 0);
            EXPECT_EQ(lift, highlight) << "each step 240 frames after the one before";
            EXPECT_EQ(m_scene->at("move", k) - lift, 120);
            // Guards the index below: with a badge missing, the test stops here instead of reading
            // past the end of litAt.
            ASSERT_LT(static_cast<size_t>(k), litAt.size());
            EXPECT_EQ(litAt[static_cast<size_t>(k)] - lift, 180);
            EXPECT_TRUE(h.log().contains("m_respinCount -> " + std::to_string(k)));
            highlight = lift + 240;
        }
        // The chain goes on 60 frames after the last drop; at once without a step.
        EXPECT_EQ(stepAt("collection") - landed, steps == 0 ? 0 : 240 * steps) << "collection";
        EXPECT_EQ(m_scene->respinCount(), steps);
        // Step k lights badge k until the last one is reached, so three records get no further
        // than badge 1 and stay silent, while the third step of four records lights badge 2 and
        // starts the loop.
        EXPECT_EQ(effectsWith("sound/cascade_fire") > 0, c.fire) << "the fire loop from badge 2";
        if (c.fire) {
            EXPECT_GE(audioCalls("stopEffect"), 1) << "and stopped at the end";
        }
        // Normal play, a win and no free spins: the double-up button.
        EXPECT_TRUE(m_scene->getOffers()->getDoubleButton()->isVisible());
        frames(120);
        EXPECT_TRUE(m_scene->presentationFinished());
        leave();
    }
}

// Checks dropCells on its own first, then the same distances on screen. The distance is not simply
// the number of removed rows: with rows 0 and 1 gone, both new symbols come from three cells
// above, and row 2 stays.
TEST_F(CascadeMachineSceneTest, TheDropFallsByTheRemovedRowsIntoTheReelsClipNodes) {
    struct Case {
        const char* name;
        std::vector<int> removed;
        // Indexed by row from the top: how many cells above its place the new symbol starts.
        std::array<int, 3> cells;  // 0: the row stays as it is
    };
    const Case cases[] = {
        {"none", {}, {0, 0, 0}},         {"row 0", {0}, {1, 0, 0}},          {"row 1", {1}, {1, 1, 0}},
        {"row 2", {2}, {1, 1, 1}},       {"rows 0 and 1", {0, 1}, {3, 3, 0}}, {"rows 0 and 2", {0, 2}, {2, 2, 1}},
        {"rows 1 and 2", {1, 2}, {2, 2, 2}}, {"all", {0, 1, 2}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned mask = 0;
        // Bit r stands for row r, so removing rows 0 and 2 gives 1 + 4 = 5.
        for (int r : c.removed) mask |= 1u << r;
        EXPECT_EQ(CascadeMachineScene::dropCells(mask), c.cells);

        ASSERT_NE(open(), nullptr) << h.sceneTree();
        // The line's cells on reels 1 to 4 keep the step going; reel 0's choose is the case's.
        std::string choose = reel0Choose(c.removed);
        // In the case that removes nothing the choose is all zeros but not empty, so recordOf
        // still writes a winning line and the step runs. The next record shows 4, 5 and 6 on reel
        // 0, which lets each falling sprite be matched to its row by name.
        spinOn(answerOf({recordOf(1, choose), R"({"win":100,"total_win":100,"matrix":[[4,5,6],[2,2,2],[2,2,2],[2,2,2],[2,2,2]]})"}));
        // The drop starts together with the badge, so stopping on this frame catches the sprites
        // still at their starting height.
        ASSERT_GE(until([this] { return m_scene->at("badge 0") >= 0; }), 0) << h.sceneTree();
        eng::Layer* drop = m_scene->getDropLayer();
        ASSERT_EQ(drop->getChildrenCount(), 5u) << "one clip node a reel";
        auto* clip = dynamic_cast<eng::ClipNode*>(drop->getChildren()[0]);
        ASSERT_NE(clip, nullptr);
        // The clip rectangle is exactly the reel's own, so a symbol that starts above the reel
        // stays unseen until it falls inside.
        EXPECT_EQ(clip->getClipRect().origin, eng::Vec2(25, 150));
        EXPECT_EQ(clip->getClipRect().size, eng::Size(150, 300));
        std::vector<eng::Sprite*> falling;
        for (eng::Node* child : clip->getChildren()) falling.push_back(dynamic_cast<eng::Sprite*>(child));
        const int moved = static_cast<int>(std::count_if(c.cells.begin(), c.cells.end(), [](int d) { return d > 0; }));
        ASSERT_EQ(static_cast<int>(falling.size()), moved);
        const char* const next[3] = {"cascade_item_4.png", "cascade_item_5.png", "cascade_item_6.png"};
        std::vector<eng::Vec2> targets;
        // i counts only the rows that move, because a row that stays has no sprite in the clip
        // node; the sprites are expected in row order.
        for (int row = 0, i = 0; row < 3; ++row) {
            if (c.cells[static_cast<size_t>(row)] == 0) {
                EXPECT_TRUE(cellShown(0, row)) << "row " << row << " untouched";
                continue;
            }
            const eng::Vec2 to = m_scene->cellPosition(0, row);
            EXPECT_EQ(falling[static_cast<size_t>(i)]->getResourceName(), next[row]);
            // One cell is 100 high: with rows 0 and 2 removed, the sprites for rows 0 and 1 start
            // 200 above their places and the one for row 2 starts 100 above.
            EXPECT_NEAR(falling[static_cast<size_t>(i)]->getPositionY(),
                        to.y + kCell * static_cast<float>(c.cells[static_cast<size_t>(row)]), 2.0f)
                << "row " << row << " starts its distance above";
            // The cell's own symbol is hidden while the sprite falls in its place, or the symbol
            // would be seen twice.
            EXPECT_FALSE(cellShown(0, row));
            targets.push_back(to);
            ++i;
        }
        frames(60);
        for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(falling[i]->getPosition(), targets[i]) << "landed";
        leave();
    }
}

// In the first case the 2 on reel 0 is lifted but removes nothing, and the 1 on row 1 of reel 1
// drops rows 0 and 1: two lifted, two falling. In the second, row 0 goes on reels 0 and 1, one
// sprite each, and the three reels missing from the choose count as unmarked.
TEST_F(CascadeMachineSceneTest, AChosenCellOfTwoIsLiftedButStaysAndAShortChooseReadsAsNoCell) {
    struct Case {
        const char* name;
        std::string choose;
        int lifted;
        int falling;
    };
    const Case cases[] = {
        {"a 2 on reel 0 row 1", "[[0,2,0],[0,1,0],[0,0,0],[0,0,0],[0,0,0]]", 2, 2},
        {"a choose of two reels", "[[1,0,0],[1,0,0]]", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        spinOn(answerOf({recordOf(1, c.choose), recordOf(2)}));
        ASSERT_GE(until([this] { return m_scene->at("lift 0") >= 0; }), 0) << h.sceneTree();
        int lifted = 0;
        // The animation layer may hold other sprites, so only those with a symbol's frame name are
        // counted.
        for (eng::Sprite* s : h.findAll<eng::Sprite>(m_scene->getAnimLayer()))
            lifted += s->getResourceName().rfind("cascade_item_", 0) == 0;
        EXPECT_EQ(lifted, c.lifted);
        ASSERT_GE(until([this] { return m_scene->at("badge 0") >= 0; }), 0);
        int falling = 0;
        for (eng::Node* clip : m_scene->getDropLayer()->getChildren())
            falling += static_cast<int>(clip->getChildrenCount());
        EXPECT_EQ(falling, c.falling);
        leave();
    }
}

// Record 1 has an amount but no line, so the first step runs, record 1 drops in, and the cascade
// jumps to record 2 without a second step. From the landing: badge at 180, the next step due at
// 240, the collection at 300.
TEST_F(CascadeMachineSceneTest, ARecordBeforeTheLastWithoutALineEndsTheCascadeOnTheLastRecord) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    spinOn(answerOf({recordOf(1, kMiddleChosen), recordOf(2), recordOf(3, "", 300)}));
    ASSERT_GE(until([this] { return stepAt("collection") >= 0; }), 0) << h.sceneTree();
    const int second = m_scene->at("badge 0") + 60;
    EXPECT_EQ(m_scene->times("lift 1"), 0) << "no second step";
    EXPECT_EQ(stepAt("collection") - second, 60) << "the chain 60 frames after the step that has no line";
    EXPECT_TRUE(h.log().contains("cascade: record 1 of 3 has no winning line"));
    EXPECT_EQ(h.log().count("has no winning line"), 1u);
    // Reel 0 is left out because it shows 7, 8, 9 in every record. The others must show fill 3;
    // fill 2 would mean the board had stopped at the record without a line.
    for (size_t reel = 1; reel < 5; ++reel) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(symbolAt(reel, row), "cascade_item_3.png");
            EXPECT_TRUE(cellShown(reel, row));
        }
    }
    EXPECT_EQ(m_scene->getDropLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(m_scene->getOffers()->getDoubleButton()->isVisible());
    frames(120);
    EXPECT_TRUE(m_scene->presentationFinished());
    leave();
}

// The delay comes before the first lift: 180 frames for a line marked on all five reels, 60 for a
// big win. The other tests use lines of three reels and no win type, which is why their first lift
// falls on the landing frame itself.
TEST_F(CascadeMachineSceneTest, AFiveOfAKindAndABigWinHoldTheStepsHighlightBack) {
    struct Case {
        const char* name;
        std::string line;  // the first record's line marks
        std::string result;
        int delay;
    };
    const std::string big = R"("win_type":{"BIG_WIN":5000},)";
    const Case cases[] = {
        {"plain", "[1,1,1,0,0]", "", 0},
        {"five of a kind", "[1,1,1,1,1]", "", 180},
        {"a big win", "[1,1,1,0,0]", big, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        const std::string first = testing_support::spinRecord(
            "[[7,8,9],[1,1,1],[1,1,1],[1,1,1],[1,1,1]]",
            testing_support::lineWin("[1,1,1,1,1]", c.line, 100) + R"(,"choose":)" + kMiddleChosen);
        spinOn(answerOf({first, recordOf(2)}, c.result));
        ASSERT_GE(until([this] { return m_scene->at("lift 0") >= 0; }), 0) << h.sceneTree();
        EXPECT_EQ(m_scene->at("lift 0") - stepAt("cascade"), c.delay);
        leave();
    }
}

// A single record makes no cascade step, so only the closing delay is measured. The presentation
// already counts as finished when the last chain step starts; the spin button follows 30 or 60
// frames later.
TEST_F(CascadeMachineSceneTest, NormalPlayOpensTheButtonsHalfASecondAfterTheSpinsEndOrASecondAfterAWin) {
    struct Case {
        const char* name;
        std::string record;
        int frames;
    };
    const Case cases[] = {
        {"no win", testing_support::spinRecord("[[7,8,9],[1,2,3],[4,5,6],[1,2,3],[4,5,6]]"), 30},
        {"a win", recordOf(2, "", 300), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        spinOn(answerOf({c.record}));
        ASSERT_GE(until([this] { return stepAt("free spins") >= 0; }), 0) << h.sceneTree();
        const int end = stepAt("free spins");
        EXPECT_TRUE(m_scene->presentationFinished());
        ASSERT_GE(until([this] { return m_scene->getBottomBar()->getSpinButton()->isEnabled(); }), 0);
        EXPECT_NEAR(m_frame - end, c.frames, 1);
        leave();
    }
}

// The scene opens on a saved record with three free spins left and starts the spin by itself.
// open() passes empty scene data, so the opening and the recorders are repeated here.
TEST_F(CascadeMachineSceneTest, InFreeSpinsEachStepCountsItsRecordsTotalAndNoDoubleUpIsOffered) {
    SpinData saved;
    saved.matrix = {{7, 8, 9}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    saved.freeCount = 3;
    m_steps.clear();
    SlotsSceneData data;
    data.spinDatas = {saved};
    h.run(CascadeMachine::scene(data, m_info));
    h.frames(10);
    m_scene = h.find<CascadeMachine>();
    ASSERT_NE(m_scene.get(), nullptr);
    m_scene->now = [this] { return m_frame; };
    m_scene->watchSteps([this](const std::string& list, const std::string& step) {
        if (list == "chain") m_steps.emplace_back(step, m_frame);
    });
    // The win of 100 and the total of 4100 differ on purpose, so that the check on the shown win
    // can tell which of the two was counted.
    const std::string step = testing_support::spinRecord(
        "[[7,8,9],[1,1,1],[1,1,1],[1,1,1],[1,1,1]]",
        R"("win":100,"total_win":4100,"combinations":[{"win":100,"element":1,"lineIndex":1,"winLine":[1,1,1,1,1],)"
        R"("lineChoose":[1,1,1,0,0]}],"choose":)" + kMiddleChosen + R"(,"free_count":2)");
    server.queue(spinPath(), testnet::Response::json(answerOf({step, recordOf(2, "", 100)})));
    ASSERT_GE(until([this] { return m_scene->at("lift 0") >= 0; }, nullptr, 600), 0) << h.sceneTree();
    EXPECT_EQ(m_scene->spinState().status, StatusFreeSpin);
    EXPECT_EQ(m_scene->spinState().win, 4100) << "the record's total, not its win";
    ASSERT_GE(until([this] { return stepAt("collection") >= 0; }), 0);
    EXPECT_FALSE(m_scene->getOffers()->getDoubleButton()->isVisible());
    leave();
}

// The short record sits in the middle, between two that fit, so checking just the first or the
// last record would let the answer through.
TEST_F(CascadeMachineSceneTest, AnAnswerWithARecordOffTheBoardIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        bool refused;
    };
    const Case cases[] = {
        {"all fit", {recordOf(1, kMiddleChosen), recordOf(2, kMiddleChosen), recordOf(3)}, false},
        {"a middle record of two rows", {recordOf(1, kMiddleChosen), recordOf(2, kMiddleChosen, 100, 2), recordOf(3)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        spinOn(answerOf(c.records));
        frames(2);
        EXPECT_EQ(h.find<ConnectionErrorDialog>() != nullptr, c.refused) << h.sceneTree();
        leave();
    }
}

TEST_F(CascadeMachineSceneTest, LeavingMidCascadeStopsTheFireAndRunsNoLaterStep) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    // Five records make four steps, so when badge 2 lights on the third step the fire is on and
    // another step is still to come.
    spinOn(answerOf({recordOf(1, kMiddleChosen), recordOf(2, kMiddleChosen), recordOf(3, kMiddleChosen),
                     recordOf(4, kMiddleChosen), recordOf(5)}));
    ASSERT_GE(until([this] { return m_scene->at("badge 2") >= 0; }), 0) << h.sceneTree();
    // Clears the calls made so far, so the stopEffect counted below must come from leaving the
    // scene.
    eng::Audio::getInstance()->clearCalls();
    const size_t events = m_scene->events.size();
    leave();
    EXPECT_GE(audioCalls("stopEffect"), 1) << "the fire loop stops with the scene";
    // 600 frames is more than two whole steps, so a timer that survived the scene would have added
    // its events by then.
    h.frames(600);
    EXPECT_EQ(m_scene->events.size(), events);
    EXPECT_EQ(stepAt("collection"), -1);
}

}  // namespace
