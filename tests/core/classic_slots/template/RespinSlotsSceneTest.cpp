// The respin family on a machine of its own: an answer of several records lands the reels on the
// first and respins the reels the machine names on each later one, the others pinned; the machine's
// shows and steps come in order, the chain goes on once after the last respin with the quick stops
// allowed, and the next spin gives the reels their normal notices back. Answers with a record off the
// board are refused; the held-symbol drawing swells a picture that stays and a glow that goes.
#include "classic_slots/template/RespinSlotsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "SpinAnswers.h"
#include "art/Sprite.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/reels/SlotsItem.h"
#include "classic_slots/template/ClassicMachine.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"

namespace {

using testing_support::MachineServer;

// Built afresh on each call, so the fixture can assign it over a record a test has changed. The
// family's options go on last, over the fields set here.
SlotsTheme baseRecord() {
    SlotsTheme t;
    t.gameId = 92;
    t.word = "respin";
    t.requestWord = "respin";
    t.lines = 30;
    for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
    // The held-symbol test reads this 7 back as the z-order of both sprites.
    t.symbols[9].priority = 7;
    RespinSlotsScene::respinRecord(t);
    return t;
}
// One mutable record for the whole process, made on first use. The machine's API reads this same
// object through RespinRecord::get(), so a change made here reaches the machines opened
// afterwards, until the fixture's destructor puts the base record back.
SlotsTheme& respinRecord() {
    static SlotsTheme record = baseRecord();
    return record;
}
struct RespinRecord {
    static const SlotsTheme& get() { return respinRecord(); }
};
using RespinAPI = ThemedSlotsAPI<RespinRecord>;

// Logs the family's hooks in call order and lets a test choose the reels. Except for respinLanded,
// which just logs, each logging override hands on to the family's version, so the respin runs as
// it would on a real machine.
class RespinMachine final : public ClassicMachine<RespinMachine, RespinAPI, RespinSlotsScene> {
public:
    // The machine's shows and steps as they ran, with the respin index then.
    std::vector<std::string> shows;
    // The reels each respin starts; empty: the family's.
    std::vector<size_t> respun;
    // Every reel pinned: the respins start none.
    bool pinAll = false;

protected:
    // The note is written before the family's version runs: that call may start the first show at
    // once, and "opening 0" has to stand ahead of "show 0".
    void openRespin() override {
        shows.push_back("opening " + std::to_string(respinIndex()));
        RespinSlotsScene::openRespin();
    }
    void respinAnim() override {
        shows.push_back("show " + std::to_string(respinIndex()));
        RespinSlotsScene::respinAnim();
    }
    // An empty `respun` already means the family's choice, so it cannot also mean no reels;
    // `pinAll` says that and wins over both.
    std::vector<size_t> reelsToRespin(int index) const override {
        if (pinAll) return {};
        return respun.empty() ? RespinSlotsScene::reelsToRespin(index) : respun;
    }
    // Noted before handing on, so the last reel's entry precedes "landed k" even if the family's
    // version ends the respin within this call.
    void respinReelLanded(size_t wheel) override {
        shows.push_back("reel " + std::to_string(wheel));
        RespinSlotsScene::respinReelLanded(wheel);
    }
    void respinLanded(int index) override { shows.push_back("landed " + std::to_string(index)); }

private:
    // The constructor is private, so the engine's creation helper needs friendship to build the
    // machine.
    friend class eng::Creation;
    RespinMachine() = default;
};

// Three rows a reel; record k shows symbol k + 1 on every cell but reel 0's, which shows 7, 8, 9.
std::string recordOf(int k, int rows = 3) {
    // Reel 0 keeps three rows whatever `rows` is; the other four take the given height.
    // recordOf(1, 2) gives [[7,8,9],[2,2],[2,2],[2,2],[2,2]], which does not fit a board of 5 x 3.
    std::string matrix = "[[7,8,9]";
    for (int reel = 1; reel < 5; ++reel) {
        matrix += ",[";
        for (int row = 0; row < rows; ++row) matrix += (row ? "," : "") + std::to_string(k + 1);
        matrix += "]";
    }
    return R"({"win":0,"total_win":0,"matrix":)" + matrix + "]}";
}
// The order of `records` is the order of play: the first is the landing, record k the k-th respin.
std::string answerOf(const std::vector<std::string>& records) {
    return testing_support::spinAnswer(999250, testing_support::joinedRecords(records));
}

// Opens a respin machine against the local server, spins it on a prepared answer and steps frames
// until a condition holds. Call open() before spinOn() or symbolAt(), since both go through
// m_scene.
class RespinSlotsSceneTest : public testing_support::MachineFixture {
protected:
    RespinSlotsSceneTest() {
        m_info.gameId = 92;
        m_info.name = "respin";
        m_info.gameUrl = server.url("") + MachineServer::machineRoot("respin");
        // A standing answer for the spin path; spinOn() queues the one a test wants.
        server.serve(spinPath(), testnet::Response::json(R"({"status":"error"})"));
    }
    // The record outlives the test, so an option switched off in one test would otherwise still be
    // off in the next.
    ~RespinSlotsSceneTest() override { respinRecord() = baseRecord(); }

    static std::string spinPath() { return MachineServer::spinPath("respin"); }

    // May be called repeatedly within a test: the first call runs the scene, later ones replace
    // the running one. The result is null if no scene was made or no machine is found in the tree
    // after ten frames; m_scene holds the reference, the returned pointer does not.
    RespinMachine* open() {
        eng::Scene* scene = RespinMachine::scene(SlotsSceneData(), m_info);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
        h.frames(10);
        m_scene = h.find<RespinMachine>();
        if (m_scene)
            m_scene->watchSteps([this](const std::string& list, const std::string& step) {
                // The watcher is told the list's name with each step; steps of lists other than
                // "chain" stay out of the counts.
                if (list == "chain") m_steps.push_back(step);
            });
        return m_scene.get();
    }
    // The log is emptied first so that later log checks speak of this spin alone, and the answer
    // is queued before the tap that asks for it. A failed ASSERT here leaves this helper, not the
    // calling test.
    void spinOn(const std::string& answer) {
        h.log().clear();
        server.queue(spinPath(), testnet::Response::json(answer));
        h.tap(m_scene->getBottomBar()->getSpinButton());
        ASSERT_TRUE(h.settle(10.0));
    }
    // Frames until `done` holds, each frame first told to `each`; the frames run, or -1.
    int until(const std::function<bool()>& done, const std::function<void(int)>& each = nullptr,
              int limit = 1800) {
        // The condition is tested before each frame, so one that already holds returns 0 without
        // running any. Frames are numbered from 1 for `each`.
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            h.frames(1);
            // Stepped frames can outrun a real transfer, so one in flight is waited for before
            // going on; if it does not settle, the result is -1, as for a condition not met.
            if (ZQHTTPRequest::transfersInFlight() > 0 && !h.settle(10.0)) return -1;
            if (each) each(n + 1);
        }
        // Catches a condition that came true on the very last frame.
        return done() ? limit : -1;
    }
    // Counts since m_steps was last cleared, which a test does itself between spins.
    int count(const std::string& step) const {
        return static_cast<int>(std::count(m_steps.begin(), m_steps.end(), step));
    }
    // A missing cell or symbol gives "", so a comparison fails with a readable message instead of
    // a null access.
    std::string symbolAt(size_t reel, int row) const {
        SlotsItem* cell = m_scene->getColumns()[reel]->getItemAtRow(row);
        return cell && cell->getSymbol() ? cell->getSymbol()->getResourceName() : "";
    }

    GameInfo m_info;
    // Keeps the machine alive after its scene has been replaced, until the next open() or the
    // fixture's end.
    eng::RefPtr<RespinMachine> m_scene;
    std::vector<std::string> m_steps;
};

// Plays three records, samples the reels on each frame from the first landing to the "collection"
// step, and checks timing, order and final symbols. A plain one-record spin on the same machine
// then shows that nothing of the respins is left over.
TEST_F(RespinSlotsSceneTest, LaterRecordsRespinTheNamedReelsWhileThePinnedOnesStandAndTheChainGoesOnOnce) {
    struct Case {
        const char* name;
        std::vector<size_t> respun;  // empty: the family's, every reel but the first
        // The reels expected to roll, spelled out even where `respun` is empty, so the family's
        // default is itself under test.
        std::vector<size_t> rolling;
    };
    const Case cases[] = {
        {"every reel but the first", {}, {1, 2, 3, 4}},
        {"two of them", {2, 4}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_steps.clear();
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        m_scene->respun = c.respun;
        const std::vector<std::string> names = m_scene->chainNames();
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[1], "respin");
        spinOn(answerOf({recordOf(0), recordOf(1), recordOf(2)}));
        // Sampling starts after the first landing, so the reels' ordinary roll is not taken for a
        // respin.
        ASSERT_GE(until([this] { return h.log().contains("onSlotsMachineStoped"); }), 0);

        // Per respin: the frame it started, and the frame each reel was told to stop (its rolling ends).
        std::vector<std::vector<int> > stopped(3, std::vector<int>(5, -1));
        // Indexed by respin, with slot 0 for the landing; the checks below read slots 1 and 2.
        std::vector<int> started(3, -1);
        std::vector<bool> quickStopDuring;
        std::vector<bool> wasRolling(5, false);
        const auto watch = [&](int frame) {
            const int k = m_scene->respinIndex();
            if (k > 0 && started[static_cast<size_t>(k)] < 0) started[static_cast<size_t>(k)] = frame;
            for (size_t i = 0; i < 5; ++i) {
                const bool rolling = m_scene->getColumns()[i]->isRolling();
                // A reel that rolled on the last frame and does not now has just been told to
                // stop; the frame is booked under the respin index of that moment.
                if (wasRolling[i] && !rolling) stopped[static_cast<size_t>(k)][i] = frame;
                wasRolling[i] = rolling;
            }
            // Sampling ends with "collection", because quick stops are allowed again from the last
            // landing on.
            if (count("collection") == 0) quickStopDuring.push_back(m_scene->spinState().quickStop);
        };
        ASSERT_GE(until([this] { return count("collection") > 0; }, watch), 0) << h.sceneTree();
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE("respin " + std::to_string(k));
            const std::vector<int>& at = stopped[static_cast<size_t>(k)];
            for (size_t i = 0; i < 5; ++i) {
                const bool respun = std::find(c.rolling.begin(), c.rolling.end(), i) != c.rolling.end();
                if (!respun) {
                    EXPECT_EQ(at[i], -1) << "reel " << i << " is pinned";
                    continue;
                }
                // The delay goes by the reel's own number, not its place among the respun ones:
                // with reels 2 and 4 rolling they stop 84 and 108 frames after the start, not 60
                // and 72. One frame of slack is left for sampling.
                EXPECT_NEAR(at[i] - started[static_cast<size_t>(k)], 60 + 12 * static_cast<int>(i), 1)
                    << "reel " << i;
            }
        }
        EXPECT_TRUE(std::none_of(quickStopDuring.begin(), quickStopDuring.end(), [](bool b) { return b; }));
        EXPECT_TRUE(m_scene->spinState().quickStop) << "allowed once the last respin has landed";
        EXPECT_EQ(m_scene->respinIndex(), 2);
        EXPECT_EQ(m_scene->getWheelLayer()->getPosition(), eng::Vec2(480, 320));
        // The opening and the first show come with the landing, by default at once.
        std::vector<std::string> shows = {"opening 0", "show 0"};
        // For reels 2 and 4 this gives reel 2, reel 4, landed 1, show 1, reel 2, reel 4, landed 2.
        // No show follows the second landing, as no record is left to respin to.
        for (int k = 1; k <= 2; ++k) {
            for (size_t i : c.rolling) shows.push_back("reel " + std::to_string(i));
            shows.push_back("landed " + std::to_string(k));
            if (k == 1) shows.push_back("show 1");
        }
        std::vector<std::string> seen = m_scene->shows;
        // The reels' landing order is their stop order.
        EXPECT_EQ(seen, shows);
        for (size_t i = 0; i < 5; ++i) {
            const bool respun = std::find(c.rolling.begin(), c.rolling.end(), i) != c.rolling.end();
            // The middle row tells the records apart: reel 0 holds 8 from its 7, 8, 9, a respun
            // reel 3 from the last record, and a pinned one still 1 from the first.
            const std::string expected = i == 0   ? "respin_item_8.png"
                                         : respun ? "respin_item_3.png"
                                                  : "respin_item_1.png";
            EXPECT_EQ(symbolAt(i, 1), expected) << "reel " << i;
        }
        // Long enough for a stray second continuation to show up. The stop notice is also counted
        // once: respun reels report through respinReelLanded instead.
        h.frames(600);
        EXPECT_EQ(count("collection"), 1);
        EXPECT_EQ(h.log().count("onSlotsMachineStoped"), 1u);

        // The next spin: one record, the reels' normal notices, no respin.
        m_scene->shows.clear();
        // Without this the "collection" of the last spin would end the wait below at once.
        m_steps.clear();
        spinOn(answerOf({recordOf(4)}));
        EXPECT_EQ(m_scene->respinIndex(), 0);
        ASSERT_GE(until([this] { return count("collection") > 0; }), 0) << h.sceneTree();
        EXPECT_TRUE(m_scene->shows.empty());
        // The respin step stays in the chain and is walked through once, without an opening or a
        // show.
        EXPECT_EQ(count("respin"), 1);
        for (size_t i = 1; i < 5; ++i) EXPECT_EQ(symbolAt(i, 0), "respin_item_5.png");
        // Stops the old machine, still held by m_scene, from writing to m_steps; the empty scene
        // then takes it out of the tree before the next open() searches there.
        m_scene->watchSteps(nullptr);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
}

// With no reel rolling, no reel's landing can end the respin, so the scene has to end it by
// itself.
TEST_F(RespinSlotsSceneTest, ARespinThatStartsNoReelLandsOnTheNextFrameAndTheChainGoesOn) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    m_scene->pinAll = true;
    spinOn(answerOf({recordOf(0), recordOf(1)}));
    int startedAt = -1, landedAt = -1;
    bool rolled = false;
    const auto watch = [&](int frame) {
        const std::vector<std::string>& shows = m_scene->shows;
        if (startedAt < 0 && m_scene->respinIndex() == 1) startedAt = frame;
        if (landedAt < 0 && std::find(shows.begin(), shows.end(), "landed 1") != shows.end())
            landedAt = frame;
        // Rolling counts only while index 1 stands, which leaves out the spin's own roll.
        if (m_scene->respinIndex() == 1)
            for (size_t i = 0; i < 5; ++i) rolled = rolled || m_scene->getColumns()[i]->isRolling();
    };
    ASSERT_GE(until([this] { return count("collection") > 0; }, watch), 0) << h.sceneTree();
    ASSERT_GE(startedAt, 0);
    // Both frames are noted by the same sampling, so a landing within the start would give 0.
    EXPECT_EQ(landedAt - startedAt, 1) << "the next frame, not within the respin's start";
    EXPECT_FALSE(rolled);
    EXPECT_TRUE(m_scene->spinState().quickStop);
    h.frames(300);
    EXPECT_EQ(count("collection"), 1);
}

// Each case opens a new machine and expects the error dialog and the log line together, or neither
// of them.
TEST_F(RespinSlotsSceneTest, AnAnswerWithARecordOffTheBoardIsRefusedWhereverTheRecordStands) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        bool refused;
    };
    const Case cases[] = {
        {"all fit", {recordOf(0), recordOf(1), recordOf(2)}, false},
        {"the middle one short", {recordOf(0), recordOf(1, 2), recordOf(2)}, true},
        {"the last one long", {recordOf(0), recordOf(1), recordOf(2, 4)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        spinOn(answerOf(c.records));
        h.frames(2);
        EXPECT_EQ(h.find<ConnectionErrorDialog>() != nullptr, c.refused) << h.sceneTree();
        // spinOn() emptied the log, so the line can only come from this case's answer.
        EXPECT_EQ(h.log().contains("the answer holds no board of 5 x 3"), c.refused);
        m_scene->watchSteps(nullptr);
        h.director().replaceScene(eng::Scene::create());
        h.frames(2);
    }
    // Without the family's option a record between the first and the last is not looked at.
    respinRecord().everyRecordFits = false;
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    // The same records as the refused middle case, so the option alone makes the difference.
    spinOn(answerOf({recordOf(0), recordOf(1, 2), recordOf(2)}));
    h.frames(2);
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    m_scene->watchSteps(nullptr);
}

// Draws straight onto the held layer, without a spin, and follows the two sprites through the 36
// frames of the swell.
TEST_F(RespinSlotsSceneTest, AHeldSymbolSwellsAndStaysWhileItsGlowFadesInAndOutAndGoes) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    eng::Layer* layer = m_scene->getHeldLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), m_scene->getWheelLayer());
    const eng::Vec2 at = m_scene->cellPosition(2, 1);
    m_scene->drawHeldSymbol(layer, at, 9);
    m_scene->drawHeldSymbol(layer, at, 42);  // no picture: nothing drawn
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    std::vector<eng::Sprite*> sprites;
    for (eng::Node* child : layer->getChildren()) sprites.push_back(dynamic_cast<eng::Sprite*>(child));
    // A child that is not a sprite would be null here; the checks below rely on the picture being
    // added first and the glow second.
    ASSERT_TRUE(sprites[0] && sprites[1]);
    eng::Sprite* held = sprites[0];
    eng::Sprite* glow = sprites[1];
    for (eng::Sprite* s : sprites) {
        EXPECT_EQ(s->getResourceName(), "respin_item_9.png");
        EXPECT_EQ(s->getZOrder(), 7);
        // cellPosition() is compared in world space, while the sprites' positions are in the
        // layer's own space.
        EXPECT_EQ(layer->convertToWorldSpace(s->getPosition()), at);
    }
    // One and one add the glow's colour to what lies beneath it.
    EXPECT_EQ(glow->getBlendFunc().source, eng::kBlendOne);
    EXPECT_EQ(glow->getBlendFunc().destination, eng::kBlendOne);
    // Half of the 36 frames: both sprites are at their largest and the glow at full opacity.
    h.frames(18);
    EXPECT_NEAR(held->getScaleX(), 1.2f, 0.01f);
    EXPECT_NEAR(glow->getScaleX(), 1.2f, 0.01f);
    EXPECT_EQ(glow->getOpacity(), 255);
    // 18 + 17 = 35 frames, one short of the end, so the glow must still be there; the next frame
    // removes it and leaves the picture at its normal size.
    h.frames(17);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    h.frames(1);
    ASSERT_EQ(layer->getChildrenCount(), 1u) << "the glow is gone after 36 frames";
    EXPECT_EQ(layer->getChildren()[0], held);
    EXPECT_FLOAT_EQ(held->getScaleX(), 1.0f);
    m_scene->watchSteps(nullptr);
}

}  // namespace
