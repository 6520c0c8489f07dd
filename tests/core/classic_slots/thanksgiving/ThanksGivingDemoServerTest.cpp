// ThanksGiving end to end against the demo lobby server as a process: a guest's lobby opens its
// loading scene, the machine opens on its history and auto-spins twenty times and through a
// free-spin series without an error, a mystery reveal on the way, the shown balance staying the
// server's and no log line holding the player's token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "classic_slots/thanksgiving/ThanksGivingSlotsScene.h"

namespace {

class ThanksGivingDemoServerTest : public testing_support::DemoMachineTest {
protected:
    ThanksGivingDemoServerTest() : DemoMachineTest("19") {}
};

TEST_F(ThanksGivingDemoServerTest, TheLobbysThanksGivingAutoSpinsThroughMysteryRevealsAndAFreeSpinSeries) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<ThanksGivingSlotsScene> machine(
        openFromLobby<ThanksGivingSlotsScene, ThanksGivingLoadingScene>("thanksgiving", 19));
    ASSERT_NE(machine.get(), nullptr);

    int reveals = 0;
    bool revealing = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "thanksGiving", [&] {
        const bool now = machine->chainStep() == "mystery";
        reveals += now && !revealing;
        revealing = now;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "thanksGiving") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "thanksGiving"), 20u) << "auto-spin kept going";
    EXPECT_GE(reveals, 1) << "a mystery reveal was seen";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
