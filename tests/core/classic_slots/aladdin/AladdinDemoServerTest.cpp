// Aladdin end to end against the demo lobby server as a process: a guest's lobby opens Aladdin's
// loading scene, the machine opens on its history and auto-spins through a respin sequence, a lamp
// pick and a free-spin series with tickets flying, without an error, the shown balance staying the
// server's and no log line holding the player's token; and the server's answers hold what the
// machine reads: boards of five reels of four rows in every record, respins after reel 0's lords
// that keep its lords and the held lords and wilds, and the pick's counts beside the free spins won.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "Harness.h"
#include "classic_slots/aladdin/AladdinSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::DemoGuest;

class AladdinDemoServerTest : public testing_support::DemoMachineTest {
protected:
    AladdinDemoServerTest() : DemoMachineTest("5") {}
};

TEST_F(AladdinDemoServerTest, TheLobbysAladdinAutoSpinsThroughRespinsAPickAndFreeSpins) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<AladdinSlotsScene> machine(
        openFromLobby<AladdinSlotsScene, AladdinLoadingScene>("aladdin", 1));
    ASSERT_NE(machine.get(), nullptr);

    int respun = 0;
    bool picked = false, ticketFlew = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "aladdin", [&] {
        respun = std::max(respun, machine->respinIndex());
        picked = picked || !machine->getLampButtons().empty();
        ticketFlew =
            ticketFlew || h.findByResource("aladdin_item_collection.png", machine->getAnimLayer()) != nullptr;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "aladdin") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "aladdin"), 20u) << "auto-spin kept going";
    EXPECT_GE(respun, 1) << "a respin sequence played";
    EXPECT_TRUE(picked) << "free spins were picked from their lamps";
    EXPECT_TRUE(ticketFlew) << "a ticket flew to the ticket button";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

TEST_F(AladdinDemoServerTest, TheServersRespinsKeepTheirHeldCellsAndItsFreeSpinsListThePicksCounts) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("aladdin");
    constexpr int kBet = 25;
    int sequences = 0, picks = 0;
    for (int spin = 0; spin < 300; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        DemoGuest::Caller caller;
        eng::RefPtr<AladdinAPI> request(AladdinAPI::createSpinAPI(&caller, info, kBet));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        const std::vector<SpinData>& records = request->m_spinDatas;
        ASSERT_FALSE(records.empty());
        ASSERT_LE(records.size(), 4u);
        for (const SpinData& record : records) ASSERT_TRUE(AladdinTheme::get().fitsBoard(record.matrix));
        if (records.size() > 1) {
            ++sequences;
            for (size_t k = 0; k + 1 < records.size(); ++k) {
                EXPECT_EQ(records[k].win, 0) << "only the last record wins";
                for (size_t reel = 0; reel < 5; ++reel) {
                    for (size_t row = 0; row < 4; ++row) {
                        const int id = records[k].matrix[reel][row];
                        if (reel == 0) {
                            EXPECT_EQ(id, AladdinTheme::kLord);
                        }
                        if (reel == 0 || id == AladdinTheme::kLord || id == AladdinTheme::kWild) {
                            EXPECT_EQ(records[k + 1].matrix[reel][row], id)
                                << "reel " << reel << " row " << row;
                        }
                    }
                }
            }
        }
        const SpinData& last = records.back();
        if (last.winFreeCount > 0) {
            ++picks;
            EXPECT_TRUE(last.winFreeCount == 5 || last.winFreeCount == 10 || last.winFreeCount == 15);
            std::vector<int> counts = request->freeSpinAmounts();
            std::sort(counts.begin(), counts.end());
            EXPECT_EQ(counts, (std::vector<int>{5, 10, 15}));
        } else {
            EXPECT_TRUE(request->freeSpinAmounts().empty());
        }
    }
    EXPECT_GT(sequences, 0);
    EXPECT_GT(picks, 0);
}

}  // namespace
