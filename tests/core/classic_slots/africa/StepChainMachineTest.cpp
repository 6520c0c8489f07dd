// A machine that edits the template's steps instead of overriding them, on Africa's record and
// server: a delayed step inserted after the landing, the free-spin step replaced by a step that
// waits for the player, and a step between the reels' start and the request. The steps run in
// the order the machine's lists read, a waiting step holds the chain until its continuation is
// called, and a scene that leaves while a step waits runs nothing more and sends nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AfricaFixture.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/africa/AfricaTheme.h"

using namespace africa_test;

namespace {

class ChainMachine final : public ClassicMachine<ChainMachine, AfricaAPI> {
public:
    static ChainMachine* create(const GameInfo& info) { return ClassicMachine::create(SlotsSceneData(), info); }

    // What the machine's own steps did, in order.
    std::vector<std::string> ran;
    // The pick's continuation while it waits.
    StepChain::Next pick;
    // At the reveal: the reels rolling and the coins the player had.
    bool rollingAtReveal = false;
    std::int64_t coinsAtReveal = 0;

private:
    friend class eng::Creation;
    ChainMachine() {
        spinSteps().insertAfter("reels", "reveal", [this](const StepChain::Next& next) {
            ran.push_back("reveal");
            rollingAtReveal = !getColumns().empty() && getColumns()[0]->isRolling();
            coinsAtReveal = Singleton<DataCenter>::getInstance()->getCoin();
            runAction(machine_scene::after(1.0f, [this, next] {
                ran.push_back("revealed");
                next();
            }));
        });
        afterSpinChain().insertAfter("landing", "settle", [this](const StepChain::Next& next) {
            ran.push_back("settle");
            runAction(machine_scene::after(1.0f, [this, next] {
                ran.push_back("settled");
                next();
            }));
        });
        afterSpinChain().replace("free spins", "pick", [this](const StepChain::Next& next) {
            ran.push_back("pick");
            pick = next;
        });
    }
};

class StepChainMachineTest : public AfricaTest {
protected:
    ChainMachine* openChain() {
        m_chain = ChainMachine::create(africa);
        EXPECT_TRUE(m_chain);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(m_chain.get());
        show(scene);
        h.frames(1);
        return m_chain.get();
    }
    void spinChain(const std::string& fixtureName) {
        answer(fixtureName);
        tap(m_chain->getBottomBar()->getSpinButton());
    }
    // Frames until `done` holds (bounded); false when it never did.
    bool until(const std::function<bool()>& done, int limit = 1200) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    size_t spinRequests() const { return server.requestsTo(kSpinPath).size(); }
    // The cells a winning line lifts over the board.
    int liftedCells() { return spriteCount(m_chain->getAnimLayer(), "africa_item_bg.png") / 3; }

    eng::RefPtr<ChainMachine> m_chain;
};

TEST_F(StepChainMachineTest, TheMachinesListsReadInTheirOrder) {
    ChainMachine* machine = openChain();
    EXPECT_EQ(machine->spinStepNames(), (std::vector<std::string>{"reels", "reveal", "request"}));
    EXPECT_EQ(machine->chainNames(),
              (std::vector<std::string>{"landing", "settle", "collection", "level-up", "five of a kind",
                                        "big win", "pick", "lines"}));
    EXPECT_EQ(machine->chainStep(), "") << "no chain before a spin";
}

TEST_F(StepChainMachineTest, TheRevealStandsBetweenTheRollingReelsAndTheRequest) {
    ChainMachine* machine = openChain();
    spinChain("spin_africa_win");
    ASSERT_EQ(machine->ran, (std::vector<std::string>{"reveal"}));
    EXPECT_TRUE(machine->rollingAtReveal);
    EXPECT_EQ(machine->coinsAtReveal, 1000000 - 25 * 40) << "charged before the reveal";
    h.frames(20);
    EXPECT_EQ(spinRequests(), 0u) << "the request waits for the reveal";
    ASSERT_TRUE(until([&] { return machine->ran.size() >= 2; }));
    EXPECT_EQ(machine->ran.back(), "revealed");
    ASSERT_TRUE(answered());
    EXPECT_EQ(spinRequests(), 1u);
}

TEST_F(StepChainMachineTest, TheWaitingStepHoldsTheChainUntilItsContinuation) {
    ChainMachine* machine = openChain();
    spinChain("spin_africa_win");
    ASSERT_TRUE(until([&] { return machine->chainStep() == "settle"; }));
    EXPECT_EQ(machine->ran, (std::vector<std::string>{"reveal", "revealed", "settle"}));
    h.frames(59);
    EXPECT_EQ(machine->chainStep(), "settle") << "a second after the landing";
    h.frames(2);
    ASSERT_EQ(machine->chainStep(), "pick");

    // Held: no line, no unlocked button, however long.
    h.frames(300);
    EXPECT_EQ(machine->chainStep(), "pick");
    EXPECT_FALSE(machine->isLineAnimating());
    EXPECT_FALSE(machine->getBottomBar()->getSpinButton()->isEnabled());
    EXPECT_EQ(liftedCells(), 0);

    const StepChain::Next pick = machine->pick;
    ASSERT_TRUE(pick);
    pick();
    pick();  // a second call runs nothing again
    EXPECT_EQ(machine->chainStep(), "") << "the lines were the last step";
    EXPECT_EQ(liftedCells(), 3) << "one line on three reels";
    h.frames(59);
    EXPECT_FALSE(machine->getBottomBar()->getSpinButton()->isEnabled());
    h.frames(1);
    EXPECT_TRUE(machine->getBottomBar()->getSpinButton()->isEnabled()) << "60 frames after the lines start";
    EXPECT_EQ(machine->ran, (std::vector<std::string>{"reveal", "revealed", "settle", "settled", "pick"}));
}

TEST_F(StepChainMachineTest, LeavingWhileAStepWaitsRunsNothingMoreAndSendsNothing) {
    struct Case {
        const char* name;
        const char* waitFor;  // the step of the spin or the chain left waiting
        size_t requests;      // spin requests the server ever sees
        std::int64_t coins;   // the player's coins after the leaving
    };
    const Case cases[] = {
        {"the reveal before the request", "reveal", 0, 1000000},
        {"the settle after the landing", "settle", 1, 999500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc()->setCoin(1000000);
        ChainMachine* machine = openChain();
        spinChain("spin_africa_win");
        ASSERT_TRUE(until([&] { return !machine->ran.empty() && machine->ran.back() == c.waitFor; }));
        const std::vector<std::string> before = machine->ran;
        const size_t sent = spinRequests();

        h.tap(machine->getBottomBar()->getLobbyButton());
        h.frames(15);
        EXPECT_TRUE(onMachineList());
        ASSERT_TRUE(h.settle(10.0));
        h.frames(600);
        EXPECT_EQ(machine->ran, before) << "no step ran after the leaving";
        EXPECT_EQ(spinRequests(), sent);
        EXPECT_EQ(spinRequests(), c.requests);
        EXPECT_EQ(dc()->getCoin(), c.coins);
        EXPECT_EQ(machine->chainStep(), "");
    }
}

TEST_F(StepChainMachineTest, LeavingWhileACelebrationWaitsForItsEndRunsNoLaterStep) {
    // The level-up dialog and the big-win celebration each hold the chain until they end; the player
    // cannot reach the lobby button under them, but another screen can take over (a re-login, a
    // screen the platform opens), and the scene leaves with them still up.
    struct Case {
        const char* fixture;
        const char* step;
    };
    const Case cases[] = {{"spin_africa_level_up", "level-up"}, {"spin_africa_big_win", "big win"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ChainMachine* machine = openChain();
        spinChain(c.fixture);
        ASSERT_TRUE(until([&] { return machine->chainStep() == c.step; }, 3000));
        const std::vector<std::string> before = machine->ran;
        const size_t sent = spinRequests();

        h.director().replaceScene(eng::Scene::create());
        h.frames(1);
        EXPECT_TRUE(machine->isLeaving());
        ASSERT_TRUE(h.settle(10.0));
        h.frames(900);
        EXPECT_EQ(machine->ran, before) << "neither the pick nor any later step ran";
        EXPECT_NE(machine->chainStep(), "lines");
        EXPECT_EQ(liftedCells(), 0) << "no line shown after the leaving";
        EXPECT_EQ(spinRequests(), sent);
    }
}

}  // namespace
