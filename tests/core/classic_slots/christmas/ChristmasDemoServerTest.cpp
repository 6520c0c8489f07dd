// Christmas end to end against the demo lobby server as a process, a pool won every tenth spin: a
// guest's lobby opens Christmas's loading scene, a bet change asks the server for that bet's pool,
// and the machine auto-spins twenty times and through a free-spin series without an error, Santa
// coming and a pool won and collected on the way, the shown balance and pool staying the server's
// and no log line holding the player's token.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/christmas/ChristmasSlotsScene.h"
#include "classic_slots/template/BetRangeView.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"

namespace {

class ChristmasDemoServerTest : public testing_support::DemoMachineTest {
protected:
    ChristmasDemoServerTest()
        : DemoMachineTest(std::vector<std::string>{"--seed", "20", "--jackpot-every", "10"}) {
        eng::ArtManifest::getInstance().set("bet_range_bg.png", eng::Size(260, 400));
    }
};

TEST_F(ChristmasDemoServerTest, TheLobbysChristmasChangesItsBetAndAutoSpinsThroughSantaAPoolAndAFreeSpinSeries) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<ChristmasSlotsScene> machine(
        openFromLobby<ChristmasSlotsScene, ChristmasLoadingScene>("christmas", 20));
    ASSERT_NE(machine.get(), nullptr);
    NumberLabel* pool = machine->getPoolLabels().at(0).get();
    EXPECT_EQ(pool->getString(), "100,000") << "the history's pool at 25 a way";

    // The bet list's second row: 50 a way, whose pool the server starts at 200,000.5.
    machine->showBetRange();
    h.frames(30);
    eng::Node* rows = machine->getBottomBar()->getBetRangeView()->getRowsBackground();
    ASSERT_NE(rows, nullptr);
    h.tap(rows->getChildByTag(BetRangeView::kRowTag + 1));
    EXPECT_EQ(pool->getString(), "--");
    ASSERT_TRUE(h.settle(10.0));
    h.frames(2);
    EXPECT_EQ(pool->getString(), "200,000");
    EXPECT_EQ(machine->spinState().bet, 50);

    int santas = 0;
    int pools = 0;
    bool overlayShown = false;
    size_t checkedAt = 0;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "christmas", [&] {
        const bool overlay = h.find<CollectionJackPotWinLayer>() != nullptr;
        // An overlay gone is one collected.
        if (overlayShown && !overlay) ++pools;
        overlayShown = overlay;
        const size_t spins = testing_support::spinsLogged(h, "christmas");
        if (checkedAt == spins || machine->spinState().records.empty()) return;
        checkedAt = spins;
        santas += machine->spinState().records.size() > 1;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "christmas") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "christmas"), 20u) << "auto-spin kept going";
    EXPECT_GE(santas, 1) << "Santa came";
    EXPECT_GE(pools, 1) << "a pool was won and collected";
    // The label ends its count on the last answer's pool.
    h.frames(1900);
    EXPECT_EQ(pool->getString(), Util::formatNumber(static_cast<long long>(std::trunc(machine->targetPool()))));
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
