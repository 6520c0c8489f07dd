// Broadway end to end against the demo lobby server as a process, on a meter of three points: a
// guest's lobby opens Broadway's loading scene, the machine opens on its history with the player's
// meter and auto-spins twenty times and through a free-spin series without an error, respin series,
// a jackpot won and collected on the way, the shown balance staying the server's and no log line
// holding the player's token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "classic_slots/broadway/BroadwayJackpotLayer.h"
#include "classic_slots/broadway/BroadwaySlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

class BroadwayDemoServerTest : public testing_support::DemoMachineTest {
protected:
    BroadwayDemoServerTest()
        : DemoMachineTest(std::vector<std::string>{"--seed", "18", "--jackpot-max", "3"}) {}
};

TEST_F(BroadwayDemoServerTest, TheLobbysBroadwayAutoSpinsThroughRespinsAJackpotAndAFreeSpinSeries) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<BroadwaySlotsScene> machine(
        openFromLobby<BroadwaySlotsScene, BroadwayLoadingScene>("broadway", 18));
    ASSERT_NE(machine.get(), nullptr);
    EXPECT_EQ(machine->getScoreLabel()->getString(), "0/3") << "the history's meter";

    int respins = 0;
    int jackpots = 0;
    bool overlayShown = false;
    size_t checkedAt = 0;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "broadway", [&] {
        const bool overlay = h.find<BroadwayJackpotLayer>() != nullptr;
        // An overlay gone is one collected.
        if (overlayShown && !overlay) ++jackpots;
        overlayShown = overlay;
        const size_t spins = testing_support::spinsLogged(h, "broadway");
        if (checkedAt == spins || machine->spinState().records.empty()) return;
        checkedAt = spins;
        respins += machine->spinState().records.size() > 1;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "broadway") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "broadway"), 20u) << "auto-spin kept going";
    EXPECT_GE(respins, 1) << "a respin series ran";
    EXPECT_GE(jackpots, 1) << "a jackpot was won and collected";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
