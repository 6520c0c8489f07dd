// Elven against the demo lobby server as a process: the server's Elven boards (five reels of three
// rows of ids 1 to 11, the scatters marked, thirty lines at stake), and the machine opened from a
// guest's lobby auto-spinning on the server's balance without an error, the token in no log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "classic_slots/elven/ElvenSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class ElvenDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "7"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(ElvenDemoServerTest, TheServersBoardsAreElvensAndCostThirtyLines) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("elven");
    ASSERT_EQ(info.gameId, 3);
    int scatters = 0, wilds = 0;
    bool freeSpin = false;  // the spin after one that leaves free spins to play costs nothing
    for (int spin = 0; spin < 40; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        const std::int64_t balance = dc()->getCoin();
        DemoGuest::Caller caller;
        eng::RefPtr<ElvenAPI> request(ElvenAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        const SpinData& record = request->m_spinDatas.front();
        for (size_t reel = 0; reel < 5; ++reel) {
            for (size_t row = 0; row < 3; ++row) {
                const int id = record.matrix[reel][row];
                const bool ticket = reel < record.collectionMatrix.size() &&
                                    row < record.collectionMatrix[reel].size() &&
                                    record.collectionMatrix[reel][row] == 1;
                EXPECT_EQ(id == 100, ticket) << "a ticket only where the event marks it";
                EXPECT_GE(id, 1);
                if (!ticket) {
                    EXPECT_LE(id, 11);
                }
                scatters += id == 11;
                wilds += id == 10;
                ASSERT_EQ(record.scatterMatrix.size(), 5u);
                EXPECT_EQ(record.scatterMatrix[reel][row], id == 11 ? 1 : 0);
            }
        }
        EXPECT_EQ(dc()->getCoin(), balance - (freeSpin ? 0 : 750) + record.win +
                                       (dc()->level_up ? dc()->leveled_up_bonus : 0));
        freeSpin = record.freeCount > 0;
    }
    EXPECT_GT(scatters, 0);
    EXPECT_GT(wilds, 0);
}

TEST_F(ElvenDemoServerTest, TheLobbysElvenAutoSpinsTwentyTimesOnTheServersBalance) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("elven");
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    ElvenSlotsScene* elven =
        testing_support::openFromLoading<ElvenSlotsScene>(h, ElvenLoadingScene::scene(info));
    ASSERT_NE(elven, nullptr) << h.sceneTree();
    eng::RefPtr<ElvenSlotsScene> machine(elven);

    EXPECT_TRUE(testing_support::playTwentySpinsAndASeries(h, machine.get(), "elven"))
        << "twenty auto-spins, then a series of free spins";
    EXPECT_GE(testing_support::spinsLogged(h, "elven"), 20u) << "auto-spin kept going";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

}  // namespace
