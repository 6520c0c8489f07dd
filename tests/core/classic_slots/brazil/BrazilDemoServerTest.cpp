// Brazil end to end against the demo lobby server as a process: a guest's lobby opens Brazil's loading
// scene, the machine opens on its history and auto-spins twenty times and through a free-spin series
// without an error, its reels turning wild and its held cells pinned over the rolling wheels, the
// shown balance staying the server's and no log line holding the player's token.
#include <gtest/gtest.h>

#include <string>

#include "DemoMachineTest.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/brazil/BrazilSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "platform/PlatformAPI.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class BrazilDemoServerTest : public testing_support::DemoMachineTest {
protected:
    BrazilDemoServerTest() : DemoMachineTest("11") {}
};

TEST_F(BrazilDemoServerTest,
       TheLobbysBrazilAutoSpinsTwentyTimesAndThroughFreeSpinsWithWildReelsAndHeldCells) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<BrazilSlotsScene> machine(openFromLobby<BrazilSlotsScene, BrazilLoadingScene>("brazil", 11));
    ASSERT_NE(machine.get(), nullptr);

    // Each wild reel plays its sound once and ends wholly wild in the last record; held cells are
    // pinned while a free spin rolls.
    const std::string wildSound = PlatformAPI::getExtpath() + "brazil/sound/brazil_wild.mp3";
    int wildSounds = 0;
    bool pinned = false;
    bool heldInFreeSpins = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "brazil", [&] {
        for (const eng::AudioCall& c : eng::Audio::getInstance()->calls()) wildSounds += c.file == wildSound;
        eng::Audio::getInstance()->clearCalls();
        pinned = pinned || !machine->getHoldLayer()->getChildren().empty();
        heldInFreeSpins = heldInFreeSpins ||
                          (machine->spinState().status == StatusFreeSpin && !machine->getHolds().empty());
        if (machine->chainStep() == "collection" && !machine->spinState().records.empty()) {
            const std::vector<std::vector<int> >& matrix = machine->spinState().records.back().matrix;
            for (int v : machine->getAllWildColumns()) {
                ASSERT_GE(v, 3);
                ASSERT_LE(v, 5);
                EXPECT_EQ(matrix[static_cast<size_t>(v - 1)], std::vector<int>(6, 7 + v)) << "reel " << v;
            }
        }
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins";
    EXPECT_GE(testing_support::spinsLogged(h, "brazil"), 20u) << "auto-spin kept going";
    EXPECT_GE(wildSounds, 1) << "a reel turned wild";
    EXPECT_TRUE(heldInFreeSpins) << "the free spins held cells";
    EXPECT_TRUE(pinned) << "held cells were pinned over the rolling wheels";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
