// Ocean end to end against the demo lobby server as a process: a guest's lobby opens Ocean's loading
// scene, the machine opens on its history and auto-spins twenty times and through a free-spin series
// (more free spins won on the way, a ticket flying) without an error, the shown balance staying the
// server's and no log line holding the player's token; and the server's boards fit six reels of four
// rows, with the line wins of free spins paid three times over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/ocean/OceanSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class OceanDemoServerTest : public testing_support::DemoMachineTest {
protected:
    OceanDemoServerTest() : DemoMachineTest("7") {}
};

TEST_F(OceanDemoServerTest, TheLobbysOceanAutoSpinsTwentyTimesAndThroughFreeSpins) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<OceanSlotsScene> machine(openFromLobby<OceanSlotsScene, OceanLoadingScene>("ocean", 12));
    ASSERT_NE(machine.get(), nullptr);

    bool moreFreeSpins = false, ticketFlew = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "ocean", [&] {
        eng::Layer* flip = machine->getFlipLayer();
        moreFreeSpins = moreFreeSpins || (flip && h.findByResource("ocean_more_free_awarded.png", flip));
        ticketFlew =
            ticketFlew || h.findByResource("ocean_item_collection.png", machine->getAnimLayer()) != nullptr;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "ocean") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "ocean"), 20u) << "auto-spin kept going";
    EXPECT_TRUE(moreFreeSpins) << "more free spins won in free spins";
    EXPECT_TRUE(ticketFlew) << "a ticket flew to the ticket button";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

TEST_F(OceanDemoServerTest, TheServersBoardsFitTheReelsAndFreeSpinsPayTheirLinesThreeTimesOver) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("ocean");
    const std::vector<size_t> rows(6, 4);
    constexpr int kBet = 25;
    int freeSpinLines = 0, sixReelLines = 0;
    bool inFreeSpins = false;
    for (int spin = 0; spin < 400; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        DemoGuest::Caller caller;
        eng::RefPtr<OceanAPI> request(OceanAPI::createSpinAPI(&caller, info, kBet));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        ASSERT_FALSE(request->m_spinDatas.empty());
        const SpinData& record = request->m_spinDatas.back();
        std::vector<size_t> shape;
        for (const std::vector<int>& column : record.matrix) shape.push_back(column.size());
        ASSERT_EQ(shape, rows);
        std::int64_t lines = 0;
        for (const Combination& line : record.combinations) {
            lines += line.win;
            sixReelLines += line.winLine.size() == 6;
            // A line pays a whole number of bets, three times over in free spins.
            EXPECT_EQ(line.win % (inFreeSpins ? 3 * kBet : kBet), 0) << "line " << line.lineNumber;
            freeSpinLines += inFreeSpins;
        }
        EXPECT_EQ(record.win, lines);
        inFreeSpins = record.freeCount > 0;
    }
    EXPECT_GT(freeSpinLines, 0) << "free spins came and paid lines";
    EXPECT_GT(sixReelLines, 0);
}

}  // namespace
