// Japan end to end against the demo lobby server as a process, a pool won every tenth spin: the
// machine opens through its loading scene on the guest's pools, a bet change brings that bet's
// pools, and it auto-spins twenty times and through a free-spin series without an error, a pool
// won and collected on the way, the shown balance and pools staying the server's and no log line
// holding the player's token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/japan/JapanSlotsScene.h"
#include "classic_slots/template/BetRangeView.h"
#include "widgets/NumberLabel.h"

namespace {

class JapanDemoServerTest : public testing_support::DemoMachineTest {
protected:
    JapanDemoServerTest() : DemoMachineTest(std::vector<std::string>{"--seed", "16", "--jackpot-every", "10"}) {}

    std::vector<std::string> labels(const JapanSlotsScene& machine) const {
        std::vector<std::string> out;
        for (const auto& label : machine.getPoolLabels()) out.push_back(label->getString());
        return out;
    }
    // The bet list's row `row` chosen, and its pools' answer applied.
    bool chooseRow(JapanSlotsScene& machine, int row) {
        machine.showBetRange();
        h.frames(30);
        eng::Node* rows = machine.getBottomBar()->getBetRangeView()->getRowsBackground();
        if (!rows) return false;
        h.tap(rows->getChildByTag(BetRangeView::kRowTag + row));
        return testing_support::playFramesUntil(h, "japan", [&] { return machine.getPoolAPI() == nullptr; }, 600);
    }
};

TEST_F(JapanDemoServerTest, TheLobbysJapanAutoSpinsThroughAWonPoolAndAFreeSpinSeries) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<JapanSlotsScene> machine(openFromLobby<JapanSlotsScene, JapanLoadingScene>("japan", 16));
    ASSERT_NE(machine.get(), nullptr);
    EXPECT_EQ(labels(*machine), (std::vector<std::string>{"1,500", "8,000", "50,000", "250,000"}))
        << "the history's pools at the lowest bet";
    ASSERT_TRUE(chooseRow(*machine, 1));
    EXPECT_EQ(machine->spinState().bet, 50);
    EXPECT_EQ(labels(*machine), (std::vector<std::string>{"3,000", "16,000", "100,000", "500,000"}))
        << "the server's pools at 50";

    int won = 0;
    bool overlayShown = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "japan", [&] {
        const bool overlay = h.find<CollectionJackPotWinLayer>() != nullptr;
        // An overlay gone is one collected.
        if (overlayShown && !overlay) ++won;
        overlayShown = overlay;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after " << testing_support::spinsLogged(h, "japan")
                        << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "japan"), 20u) << "auto-spin kept going";
    EXPECT_GE(won, 1) << "a pool was won and collected";
    // The pools shown are the server's: asking it again for the bet's brings the same.
    h.frames(1800);
    const std::vector<std::string> shown = labels(*machine);
    ASSERT_TRUE(chooseRow(*machine, 1));
    EXPECT_EQ(labels(*machine), shown);
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
