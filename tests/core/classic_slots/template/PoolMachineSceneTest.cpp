// The pool family on a machine of its own with two signs: a bet choice asks that bet's pools,
// showing "--" with the spin, total-bet and pay-table buttons locked until the answer is applied;
// an answer of another status shows 0, one that is not JSON or a failed transfer opens the
// connection-error dialog; a newer choice cancels the request it replaces, leaving cancels the one
// held; after a spin the labels count to the answer's pools over the step's time.
#include "classic_slots/template/PoolMachineScene.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MachineFixture.h"
#include "SpinAnswers.h"
#include "classic_slots/records/JackpotPoolAPI.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/BetRangeView.h"
#include "classic_slots/template/ClassicMachine.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/ZQHTTPRequest.h"
#include "util/ServerJson.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::MachineServer;

// The record shared by the machine and its request class. The request name given here is also the
// one the log line of a pool request starts with.
SlotsTheme poolRecord() {
    SlotsTheme t;
    t.gameId = 93;
    t.word = "pool";
    t.requestWord = "pool";
    t.lines = 10;
    for (int id = 1; id <= 9; ++id) t.symbols[id] = WheelImageData(t.frame("item_" + std::to_string(id)));
    t.ticketEvent = false;
    // The order of the signs matters: amounts and labels are matched to them by position, grand
    // first and mini second, as in setShownPools({1000, 250}).
    t.pools.signs = {{"grand_pool", "pool_grand.png", eng::Vec2(120, 600)},
                     {"mini_pool", "pool_mini.png", eng::Vec2(840, 600)}};
    t.pools.requestName = "PoolGetJackPot";
    return t;
}
struct PoolRecord {
    static const SlotsTheme& get() {
        static const SlotsTheme record = poolRecord();
        return record;
    }
};

// The spin answers' pools in "result"."jackpot", as the machines of the family send them.
class PoolSpinAPI final : public ThemedSlotsAPI<PoolRecord, PoolSpinAPI> {
public:
    using ThemedSlotsAPI<PoolRecord, PoolSpinAPI>::decode;
    // A refused answer returns before the pools are read, so the vector stays empty for it. The
    // base must decode first, since answeredOk() depends on what it read.
    void decode(const Json::Value& answer) override {
        ThemedSlotsAPI<PoolRecord, PoolSpinAPI>::decode(answer);
        if (!answeredOk()) return;
        pools = JackpotPoolAPI::readPools(ServerJson::member(ServerJson::member(answer, "result"), "jackpot"),
                                          PoolRecord::get());
    }
    // Amounts in the order of the record's signs, kept as doubles; the fraction is dropped when
    // they are shown.
    std::vector<double> pools;

private:
    friend class ThemedSlotsAPI<PoolRecord, PoolSpinAPI>;
    PoolSpinAPI() = default;
    ~PoolSpinAPI() override = default;
};

// Pools take two steps through a spin: onAnswerTaken stores them when the answer arrives, with the
// reels still rolling, and the "jackpot" chain step later starts the labels counting towards them.
class PoolMachine final : public ClassicMachine<PoolMachine, PoolSpinAPI, PoolMachineScene> {
protected:
    void onAnswerTaken(const PoolSpinAPI& answer) override { takePools(answer.pools); }

private:
    friend class eng::Creation;
    // The step is added in the constructor, so it is in the chain before init builds the machine.
    // It calls next() at once: the count runs for 30 seconds on its own, and the later steps do
    // not wait for it.
    PoolMachine() {
        afterSpinChain().insertAfter("collection", "jackpot", [this](const StepChain::Next& next) {
            followSpinPools(30.0f);
            next();
        });
    }
    // Amounts can be shown only once putJackpot() has made the labels, so a failure of either call
    // returns before they are touched. The fixed 1,000 and 250 give the tests known values to
    // start from.
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info) {
        if (!initWithData(data, info) || !putJackpot()) return false;
        setShownPools({1000, 250});
        loadJPPoolStart();
        return true;
    }
};

// Here "jackpot" sits beside "status" at the top level, whereas a spin answer has it under
// "result". The argument is raw JSON, so a case can leave a key out or give it a wrong type.
std::string poolAnswer(const std::string& jackpot) {
    return R"({"status":"ok","jackpot":)" + jackpot + "}";
}

class PoolMachineSceneTest : public testing_support::MachineFixture {
protected:
    // Both paths answer with an error by default, so a test has to supply the good answers it
    // expects to see applied.
    PoolMachineSceneTest() {
        m_info.gameId = 93;
        m_info.name = "pool";
        m_info.gameUrl = server.url("") + MachineServer::machineRoot("pool");
        server.serve(spinPath(), testnet::Response::json(R"({"status":"error"})"));
        server.serve(poolPath(), testnet::Response::json(R"({"status":"error"})"));
    }

    static std::string spinPath() { return MachineServer::spinPath("pool"); }
    static std::string poolPath() { return MachineServer::machineRoot("pool") + "/app/pool.getjackpot"; }

    // The first call starts the director and later ones replace the running scene, so a test can
    // open the machine once per case. m_scene keeps the machine alive for the helpers below.
    PoolMachine* open() {
        eng::Scene* scene = PoolMachine::scene(SlotsSceneData(), m_info);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        if (h.runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.run(scene);
        }
        h.frames(60);
        m_scene = h.find<PoolMachine>();
        return m_scene.get();
    }
    // The bet list opened and its row `row` chosen, as the player does.
    void chooseRow(int row) {
        // The list needs some frames to open before a row can be tapped.
        m_scene->showBetRange();
        h.frames(30);
        eng::Node* rows = m_scene->getBottomBar()->getBetRangeView()->getRowsBackground();
        // A failed ASSERT leaves this helper only; the calling test goes on, and its wait for a
        // pool request then fails.
        ASSERT_NE(rows, nullptr);
        h.tap(rows->getChildByTag(BetRangeView::kRowTag + row));
        h.frames(1);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& label : m_scene->getPoolLabels()) out.push_back(label->getString());
        return out;
    }
    // This and buttonsLocked() are not opposites: with some buttons enabled and others not, both
    // return false. Tests should therefore ask for the state they mean rather than negate the
    // other one.
    bool buttonsOpen() const {
        SlotsBottomBar* bar = m_scene->getBottomBar();
        return bar->getSpinButton()->isEnabled() && bar->getTotalBetButton()->isEnabled() &&
               bar->getPaytableButton()->isEnabled();
    }
    bool buttonsLocked() const {
        SlotsBottomBar* bar = m_scene->getBottomBar();
        return !bar->getSpinButton()->isEnabled() && !bar->getTotalBetButton()->isEnabled() &&
               !bar->getPaytableButton()->isEnabled();
    }
    // Real time for the transfers alone: the held requests have reached the server.
    bool poolRequests(size_t n) const {
        // At most 500 waits of 10 ms, about five seconds of wall-clock time. No frame is run
        // meanwhile, so the scene does not move on while the request travels. The count covers the
        // server's whole life, so callers pass a running total.
        for (int i = 0; i < 500; ++i) {
            if (server.requestsTo(poolPath()).size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Once the transfers are over, two more frames let the scene act on the result.
    void answered() {
        ASSERT_TRUE(h.settle(10.0));
        h.frames(2);
    }

    GameInfo m_info;
    eng::RefPtr<PoolMachine> m_scene;
};

TEST_F(PoolMachineSceneTest, ABetChoiceShowsDashesWithTheButtonsLockedUntilItsPoolsAreApplied) {
    struct Case {
        const char* name;
        testnet::Response answer;
        bool closeEarly;
        std::vector<std::string> shown;  // empty: the connection-error dialog
    };
    // The first case guards precision: 16777217 is 2^24 + 1, which a float cannot hold, so
    // "16,777,217" appears only if the amount stays a double up to the label; its .5 is cut off.
    // In the second, the text "x" counts as 0 without spoiling its neighbour, and 7.9 is cut to 7,
    // not rounded to 8.
    const std::vector<Case> cases = {
        {"ok", testnet::Response::json(poolAnswer(R"({"grand_pool":16777217.5,"mini_pool":20000})")), false,
         {"16,777,217", "20,000"}},
        {"ok, one key a text", testnet::Response::json(poolAnswer(R"({"grand_pool":"x","mini_pool":7.9})")), false,
         {"0", "7"}},
        {"ok without jackpot", testnet::Response::json(R"({"status":"ok"})"), false, {"0", "0"}},
        {"error", testnet::Response::json(R"({"status":"error"})"), false, {"0", "0"}},
        {"maintance", testnet::Response::json(R"({"status":"maintance","maintance_time":60})"), false, {"0", "0"}},
        {"not JSON", testnet::Response::html("<html>busy</html>"), false, {}},
        {"the connection closed early", testnet::Response::json(poolAnswer(R"({"grand_pool":5})")), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr) << h.sceneTree();
        ASSERT_TRUE(buttonsOpen());
        EXPECT_EQ(labels(), (std::vector<std::string>{"1,000", "250"}));
        // One server serves all the cases, so earlier requests are still on its list; this case's
        // request is number before + 1.
        const size_t before = server.requestsTo(poolPath()).size();
        h.log().clear();
        testnet::Mode held;
        // The answer is kept back until release(), which leaves time to check the dashes and the
        // locked buttons.
        held.hold = true;
        if (c.closeEarly) held.closeAfter = 5;
        // The mode and the answer are set before the row is tapped, because the tap sends the
        // request.
        server.loopback().setMode(poolPath(), held);
        server.queue(poolPath(), c.answer);
        chooseRow(1);
        ASSERT_TRUE(poolRequests(before + 1));

        const std::vector<testnet::Request> sent = server.requestsTo(poolPath());
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().queryValue("uid"), "100001");
        EXPECT_EQ(sent.back().queryValue("token"), "tok1");
        // Row 1 of the list stands for a bet of 50, which the last check of the loop also finds in
        // the spin state.
        EXPECT_EQ(sent.back().queryValue("bet"), "50");
        EXPECT_TRUE(h.log().contains("PoolGetJackPot api -> "));
        EXPECT_FALSE(h.log().contains("tok1")) << "the token stays out of the log";
        h.frames(30);
        EXPECT_EQ(labels(), (std::vector<std::string>{"--", "--"})) << "the labels wait, however many frames pass";
        EXPECT_TRUE(buttonsLocked());
        EXPECT_EQ(h.findByResource("pool_grand.png") != nullptr, true);

        server.loopback().release();
        answered();
        server.loopback().resetModes();
        auto* error = h.find<ConnectionErrorDialog>();
        if (c.shown.empty()) {
            EXPECT_NE(error, nullptr) << h.sceneTree();
            // The log line "hello" marks pools being applied, so it must be missing when the
            // answer could not be read.
            EXPECT_FALSE(h.log().contains("hello"));
            // The dialog is confirmed and given time to close before the next case opens its
            // machine; the label checks below do not apply here.
            error->okAction(nullptr);
            h.frames(60);
            continue;
        }
        EXPECT_EQ(error, nullptr);
        EXPECT_TRUE(h.log().contains("hello"));
        EXPECT_EQ(labels(), c.shown);
        EXPECT_TRUE(buttonsOpen());
        EXPECT_EQ(m_scene->spinState().bet, 50);
    }
}

TEST_F(PoolMachineSceneTest, ANewerChoiceCancelsTheRequestItReplacesAndLeavingCancelsTheOneHeld) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    testnet::Mode held;
    held.hold = true;
    server.loopback().setMode(poolPath(), held);
    // Each bet's own pools, whichever of the held answers goes out first.
    server.loopback().on("GET", poolPath(), [](const testnet::Request& r) {
        const std::string bet = r.queryValue("bet");
        // The bet is joined as text: 100 gives a grand pool of 1001 and a mini pool of 100,
        // whereas the cancelled bet of 50 would give 501 and 50.
        return testnet::Response::json(poolAnswer(R"({"grand_pool":)" + bet + "1," + R"("mini_pool":)" + bet + "}"));
    });
    h.log().clear();
    chooseRow(1);
    ASSERT_TRUE(poolRequests(1));
    // The bet list can call again while the buttons are locked (a machine whose signs are hidden
    // leaves them open).
    m_scene->onBetSelected(100);
    // Both requests must have reached the server before the release; otherwise the first might be
    // cancelled before it was ever sent, and its late answer would not be put to the test.
    ASSERT_TRUE(poolRequests(2));
    server.loopback().release();
    answered();
    server.loopback().resetModes();
    EXPECT_EQ(h.log().count("hello"), 1u) << "only the kept request is applied";
    EXPECT_EQ(labels(), (std::vector<std::string>{"1,001", "100"}));
    EXPECT_TRUE(buttonsOpen());

    // Leaving with a request held: it is cancelled and its answer never reaches the scene.
    server.loopback().setMode(poolPath(), held);
    chooseRow(2);
    // The third request since the test began, as the two from the first half still count.
    ASSERT_TRUE(poolRequests(3));
    // Cleared after the request is out, so a "hello" found later could come only from the held
    // answer.
    h.log().clear();
    h.director().replaceScene(eng::Scene::create());
    h.frames(60);
    // The test's own reference would keep the machine alive, so it is dropped before the answer is
    // released: the answer then arrives with the scene already left.
    m_scene.reset();
    server.loopback().release();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    server.loopback().resetModes();
    EXPECT_FALSE(h.log().contains("hello"));
    EXPECT_EQ(ZQHTTPRequest::transfersInFlight(), 0);
}

TEST_F(PoolMachineSceneTest, AfterASpinTheLabelsCountToItsPoolsOverTheStepsTime) {
    ASSERT_NE(open(), nullptr) << h.sceneTree();
    const std::string record =
        R"({"win":0,"total_win":0,"matrix":[[1,2,3],[1,2,3],[1,2,3],[1,2,3],[1,2,3]]})";
    std::string answer = testing_support::spinAnswer(999750, testing_support::joinedRecords({record}));
    // The ready-made answer is parsed so that the pools can be added under "result", where
    // PoolSpinAPI looks for them.
    Json::Value parsed;
    ASSERT_TRUE(ServerJson::parse(answer, parsed));
    parsed["result"]["jackpot"]["grand_pool"] = 5000.9;
    parsed["result"]["jackpot"]["mini_pool"] = 100;
    server.queue(spinPath(), testnet::Response::json(Json::FastWriter().write(parsed)));
    std::vector<std::string> steps;
    m_scene->watchSteps([&](const std::string& list, const std::string& step) {
        if (list == "chain") steps.push_back(step);
    });
    h.tap(m_scene->getBottomBar()->getSpinButton());
    ASSERT_TRUE(h.settle(10.0));
    int frames = 0;
    // The count starts at the "jackpot" step and not at the tap, so the frames measured below are
    // counted from there.
    while (std::find(steps.begin(), steps.end(), "jackpot") == steps.end() && frames < 1200) {
        h.frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 1200) << h.sceneTree();
    // Thirty seconds are 1,800 frames at 60 a second, so this is the midpoint: 1,000 + (5,000.9 -
    // 1,000) / 2 is 3,000.45, shown as 3,000, and 250 falling to 100 stands at 175.
    h.frames(900);
    EXPECT_EQ(labels(), (std::vector<std::string>{"3,000", "175"})) << "halfway from 1,000 and from 250";
    // Frame 1,799, one short of the end: the grand pool still lacks about 2, so a count that
    // finished early would be caught here.
    h.frames(899);
    EXPECT_NE(labels()[0], "5,000");
    // The second of these frames goes past the end, and the labels must stop on the targets, with
    // the .9 cut off.
    h.frames(2);
    EXPECT_EQ(labels(), (std::vector<std::string>{"5,000", "100"}));
    // Removed while the steps vector it writes to still exists, since m_scene holds the machine
    // until the fixture is destroyed.
    m_scene->watchSteps(nullptr);
}

}  // namespace
