// Kingkong, then Pirate, end to end against the demo lobby server as a process: a guest's lobby
// opens each machine's loading scene, the machine opens on its history and auto-spins twenty times
// and through a free-spin series without an error (Kingkong's surprises revealed and Pirate's wilds
// moved on the way), the shown balance staying the server's and no log line holding the token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "classic_slots/kingkong/KingkongSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/pirate/PirateSlotsScene.h"

namespace {

class KingkongDemoServerTest : public testing_support::DemoMachineTest {
protected:
    KingkongDemoServerTest() : DemoMachineTest("17") {}

    // Twenty auto-spins and a series on `machine`, its request word its row's; how many of its
    // answers held more than one record.
    template <class Machine>
    int play(Machine* machine, int gameId) {
        const std::string word = MachineTable::find(gameId)->requestWord;
        int several = 0;
        size_t checkedAt = 0;
        const bool series = testing_support::playTwentySpinsAndASeries(h, machine, word, [&] {
            const size_t spins = testing_support::spinsLogged(h, word);
            if (checkedAt == spins || machine->spinState().records.empty()) return;
            checkedAt = spins;
            several += machine->spinState().records.size() > 1;
        });
        EXPECT_TRUE(series) << word << ": twenty auto-spins, then a whole series of free spins; status "
                            << machine->spinState().status << " after " << testing_support::spinsLogged(h, word)
                            << " spins";
        return several;
    }
};

TEST_F(KingkongDemoServerTest, TheLobbysKingkongAndPirateAutoSpinThroughSurprisesWildMovesAndFreeSpins) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    eng::RefPtr<KingkongSlotsScene> kingkong(openFromLobby<KingkongSlotsScene, KingkongLoadingScene>("kingkong", 17));
    ASSERT_NE(kingkong.get(), nullptr);
    h.log().clear();
    EXPECT_GE(play(kingkong.get(), 17), 1) << "a surprise revealed by a second record";
    testing_support::expectOnTheServersTerms(h, kingkong, token);
    kingkong.reset();

    eng::RefPtr<PirateSlotsScene> pirate(openFromLobby<PirateSlotsScene, PirateLoadingScene>("pirate", 15));
    ASSERT_NE(pirate.get(), nullptr);
    h.log().clear();
    play(pirate.get(), 15);
    EXPECT_GE(h.log().count("Transform end"), 1u) << "a wild move";
    testing_support::expectOnTheServersTerms(h, pirate, token);
}

}  // namespace
