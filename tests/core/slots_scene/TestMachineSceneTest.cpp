// The test machine as every machine is built: its record's values reach the base, a spin runs from
// the spin button through the machine server to the landed reels and the shown result, and a
// failed spin ends in the machine list.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "dialog/ConnectionErrorDialog.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

using namespace slots_scene_test;

namespace {

// Serves both to read back what the machine asked and to replace the server's answer with a
// failure.
const std::string kSpinPath = testing_support::MachineServer::spinPath("africa");

class TestMachineSceneTest : public SceneTest {
protected:
    // Needs an open machine. Ten frames of holding still count as a plain spin, not an auto spin.
    // No frame runs after the release, so a caller sees the state onSpin left, before an answer is
    // handled.
    void tapSpin() {
        const eng::Vec2 at = testing_support::Harness::centreOf(m_machine->getBottomBar()->getSpinButton());
        h.touchDown(at);
        h.frames(10);
        h.touchUp(at);
    }
    // Frames until the reels have landed and the result shows (bounded).
    bool playOut() {
        // Each round settles the harness, and one that does not settle ends the wait with false.
        // The calls are counted over the machine's whole life, so this suits one spin per machine:
        // a second landing would make the final comparison fail.
        for (int i = 0; i < 600 && count("landed") == 0; ++i) {
            if (!h.settle(5.0)) return false;
        }
        h.frames(150);
        return count("landed") == 1;
    }
};

TEST_F(TestMachineSceneTest, TheRecordSetsLinesSymbolsAndArt) {
    open();
    EXPECT_EQ(m_machine->getLinesCount(), 40);
    EXPECT_EQ(m_machine->reels().size(), 5u);
    // The total is the bet of 25 times 40 lines.
    EXPECT_EQ(m_machine->getBottomBar()->getTotalBetLabel()->getString(), "1,000");
    EXPECT_EQ(testTheme().frame("item_1"), "africa_item_1.png");
    EXPECT_EQ(m_machine->getResPath("a.png"), PlatformAPI::getExtpath() + "africa/a.png");
    EXPECT_EQ(count("preLoadingResources"), 1);
    // The machine outlives its scene through the references held here and in the fixture, so the
    // unloading counted below comes from leaving the stage and not from destruction.
    eng::RefPtr<TestMachineScene> keep(m_machine);
    h.director().replaceScene(eng::Scene::create());
    h.frames(1);
    EXPECT_EQ(count("unloadResource"), 1);
}

TEST_F(TestMachineSceneTest, ASpinChargesRollsAsksLandsAndShowsTheServersAnswer) {
    open();  // the server answers the machine's spin from its fixture
    tapSpin();
    EXPECT_EQ(calls(), (std::vector<std::string>{"preLoadingResources", "onSpin"}));
    // The charge is made locally, before any answer: 1,000,000 less 1,000 leaves 999,000.
    EXPECT_EQ(dc()->getCoin(), 1000000 - 25 * 40);
    EXPECT_EQ(m_machine->getBottomBar()->getCreditsLabel()->getShownValue(), 999000)
        << "a lower balance shows at once";
    EXPECT_EQ(dc()->experience, 1200 + 1000);
    EXPECT_FALSE(m_machine->getBottomBar()->getSpinButton()->isEnabled());
    for (SlotsColumn* reel : m_machine->reels()) EXPECT_TRUE(reel->isRolling());

    ASSERT_TRUE(playOut()) << h.sceneTree();
    const auto requests = server.requestsTo(kSpinPath);
    ASSERT_EQ(requests.size(), 1u);
    // The query carries the bet per line, 25, and not the 1,000 charged.
    EXPECT_EQ(requests[0].rawQuery, "bet=25&uid=100001&token=tok1&device=1");
    EXPECT_EQ(calls(), (std::vector<std::string>{"preLoadingResources", "onSpin", "answer", "landed"}));
    EXPECT_EQ(m_machine->reels()[2]->isStoped(), true);
    // The server's balance replaces the local one: adding the win of 750 to 999,000 would have
    // given 999,750.
    EXPECT_EQ(dc()->getCoin(), 99000) << "the answer's account";
    EXPECT_EQ(m_machine->getBottomBar()->getCreditsLabel()->getShownValue(), 99000);
    EXPECT_EQ(m_machine->getBottomBar()->getLevelLabel()->getString(), "LV 12");
    EXPECT_EQ(m_machine->getBottomBar()->getWinLabel()->getValue(), 750);
    EXPECT_TRUE(m_machine->getBottomBar()->getSpinButton()->isEnabled());
}

TEST_F(TestMachineSceneTest, AFailedSpinShowsTheConnectionErrorAndGoesBackToTheMachineList) {
    // Set before the spin is tapped, so its request meets status 500 and a body that is not JSON.
    server.setDefault(kSpinPath, testnet::Response::text("<html>", 500));
    open();
    tapSpin();
    ASSERT_TRUE(h.settle(10.0));
    h.frames(30);
    EXPECT_EQ(count("failed"), 1);
    ConnectionErrorDialog* dialog = h.find<ConnectionErrorDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->okAction(nullptr);
    // Long enough for the 36-frame cross-fade to end, so that the running scene is the machine
    // list itself and not the transition.
    h.frames(40);
    EXPECT_EQ(count("onConnectError"), 1);
    EXPECT_TRUE(onMachineList());
}

}  // namespace
