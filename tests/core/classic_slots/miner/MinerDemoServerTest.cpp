// Miner end to end against the demo lobby server as a process: the server's boards leave the cells
// no wheel shows plain, pass every line through the left columns' rows 1 and 2, land scatters on
// columns 2 to 4 alone and win 20 or 5 free spins; a guest's lobby opens Miner's loading scene, the
// machine opens on its history, auto-spins twenty times and plays a series of free spins without
// an error, a ticket flying, the shown balance staying the server's and no log line holding the token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "classic_slots/miner/MinerSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class MinerDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "8"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(MinerDemoServerTest, TheServersBoardsWinMarkAndTicketOnlyCellsTheWheelsShow) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("miner");
    ASSERT_EQ(info.gameId, 8);
    const auto hidden = [](size_t column, size_t row) { return column < 2 && (row == 0 || row == 3); };
    int wins = 0, tickets = 0, scatters = 0, doubled = 0;
    std::vector<int> awards;
    bool inSeries = false;
    for (int spin = 0; spin < 200; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        DemoGuest::Caller caller;
        eng::RefPtr<MinerAPI> request(MinerAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        ASSERT_EQ(request->m_spinDatas.size(), 1u);
        const SpinData& record = request->m_spinDatas.back();
        ASSERT_TRUE(MinerTheme::get().fitsBoard(record.matrix));
        for (size_t column = 0; column < record.matrix.size(); ++column) {
            ASSERT_EQ(record.matrix[column].size(), 4u);
            for (size_t row = 0; row < 4; ++row) {
                const int id = record.matrix[column][row];
                if (hidden(column, row)) {
                    EXPECT_TRUE(id >= 1 && id <= 12) << "column " << column << ", row " << row << ": " << id;
                    continue;
                }
                scatters += id == MinerTheme::kScatter;
                tickets += id == 100;
                if (column < 2) {
                    EXPECT_NE(id, MinerTheme::kScatter) << "column " << column << ", row " << row;
                }
            }
        }
        int onBoard = 0;
        for (size_t column = 0; column < record.matrix.size(); ++column) {
            int here = 0;
            for (int id : record.matrix[column]) here += id == MinerTheme::kScatter;
            doubled += here >= 2;
            onBoard += here;
        }
        if (onBoard >= 3) {
            EXPECT_EQ(record.winFreeCount, inSeries ? 5 : onBoard >= 4 ? 20 : 5) << onBoard << " scatters";
            awards.push_back(record.winFreeCount);
        }
        inSeries = record.freeCount > 0;
        for (const Combination& line : record.combinations) {
            ++wins;
            ASSERT_EQ(line.winLine.size(), 5u);
            for (size_t column = 0; column < 2; ++column)
                EXPECT_TRUE(line.winLine[column] == 1 || line.winLine[column] == 2)
                    << "line " << line.lineNumber;
        }
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(tickets, 0);
    EXPECT_GT(scatters, 0);
    EXPECT_GT(doubled, 0) << "now and then two scatters in a column";
    EXPECT_FALSE(awards.empty()) << "free spins won";
}

TEST_F(MinerDemoServerTest, TheLobbysMinerAutoSpinsTwentyTimesAndPlaysASeriesOnTheServersBalance) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("miner");
    ASSERT_EQ(info.gameId, 8);
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    MinerSlotsScene* miner =
        testing_support::openFromLoading<MinerSlotsScene>(h, MinerLoadingScene::scene(info));
    ASSERT_NE(miner, nullptr) << h.sceneTree();
    eng::RefPtr<MinerSlotsScene> machine(miner);

    bool ticketFlew = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "miner", [&] {
        ticketFlew =
            ticketFlew || h.findByResource("miner_item_collection.png", machine->getAnimLayer()) != nullptr;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins";
    EXPECT_GE(testing_support::spinsLogged(h, "miner"), 20u) << "auto-spin kept going";
    EXPECT_TRUE(ticketFlew) << "a ticket flew to the ticket button";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
