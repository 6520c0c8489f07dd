// Wolf end to end against the demo lobby server as a process: a guest's lobby opens its loading
// scene, the machine opens on its history with the player's pools and next twin reels and
// auto-spins twenty times and through a free-spin series without an error, revealing twin runs of
// two and of five reels and paying a won pool on the way, the shown balance staying the server's and
// no log line holding the player's token.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/wolf/WolfSlotsScene.h"

namespace {

class WolfDemoServerTest : public testing_support::DemoMachineTest {
protected:
    WolfDemoServerTest() : DemoMachineTest("14") {}
};

TEST_F(WolfDemoServerTest, TheLobbysWolfAutoSpinsThroughTwinRunsAWonPoolAndAFreeSpinSeries) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<WolfSlotsScene> machine(openFromLobby<WolfSlotsScene, WolfLoadingScene>("wolf", 14));
    ASSERT_NE(machine.get(), nullptr);
    EXPECT_EQ(machine->twins().size(), 5u) << "the history's twin reels";
    EXPECT_EQ(machine->getPools()->countText(WolfPools::Mini), "0 /  10") << "the history's pools";

    std::set<int> runs;
    int overlays = 0;
    bool overlayShown = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "wolf", [&] {
        const bool overlay = h.find<CollectionJackPotWinLayer>() != nullptr;
        overlays += overlay && !overlayShown;
        overlayShown = overlay;
        if (machine->chainStep().empty() || machine->shownTwins().empty()) return;
        runs.insert(static_cast<int>(std::count(machine->shownTwins().begin(), machine->shownTwins().end(), 1)));
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after " << testing_support::spinsLogged(h, "wolf")
                        << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "wolf"), 20u) << "auto-spin kept going";
    EXPECT_TRUE(runs.count(2)) << "a twin run of two";
    EXPECT_TRUE(runs.count(5)) << "a twin run of five";
    EXPECT_GE(overlays, 1) << "a pool was won and paid";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
