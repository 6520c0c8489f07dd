// Knight end to end against the demo lobby server as a process: a guest's Knight opens on its
// history, auto-spins twenty times and plays a series of free spins without an error, the shown
// balance staying the server's, the long wilds following the server's held reels, and no log line
// holding the player's token.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "classic_slots/knight/KnightAPI.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class KnightDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "11"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

TEST_F(KnightDemoServerTest, TheLobbysKnightAutoSpinsTwentyTimesOnTheServersBalance) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const GameInfo info = DemoGuest::machine("knight");
    ASSERT_EQ(info.gameId, 6);
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    eng::RefPtr<KnightSlotsScene> machine(
        testing_support::openFromLoading<KnightSlotsScene>(h, KnightLoadingScene::scene(info)));
    ASSERT_NE(machine.get(), nullptr) << h.sceneTree();

    // Once the reels of a free spin stand, a long wild stands over every held reel.
    bool wildsFollowTheList = true, heldSeen = false;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "knight", [&] {
        if (machine->spinState().status != StatusFreeSpin || !machine->isLineAnimating()) return;
        wildsFollowTheList =
            wildsFollowTheList && machine->longWilds().size() == machine->getHoldColumns().size();
        heldSeen = heldSeen || !machine->getHoldColumns().empty();
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins";
    EXPECT_GE(testing_support::spinsLogged(h, "knight"), 20u) << "auto-spin kept going";
    EXPECT_TRUE(heldSeen) << "held reels in the series";
    EXPECT_TRUE(wildsFollowTheList) << "a long wild for every held reel once the reels stand";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

TEST_F(KnightDemoServerTest, InFreeSpinsAReelAWildLandsOnStaysWildForTheRestOfTheSeries) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("knight");
    int series = 0;
    std::vector<int> held;
    bool inSeries = false;
    for (int spin = 0; spin < 400 && series < 2; ++spin) {
        DemoGuest::Caller caller;
        eng::RefPtr<KnightAPI> request(KnightAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller)) << "spin " << spin;
        ASSERT_EQ(request->m_spinDatas.size(), 1u);
        const SpinData& record = request->m_spinDatas.back();
        if (!inSeries) {
            EXPECT_TRUE(request->holdColumns().empty()) << "normal play holds nothing";
            inSeries = record.freeCount > 0;
            held.clear();
            continue;
        }
        // Every reel held before stays held and shows only wilds; a reel a wild landed on joins.
        EXPECT_EQ(request->holdColumns(), held) << "spin " << spin;
        for (int reel : held)
            EXPECT_EQ(record.matrix[static_cast<size_t>(reel - 1)], (std::vector<int>{9, 9, 9}));
        for (size_t reel = 0; reel < record.matrix.size(); ++reel) {
            const int number = static_cast<int>(reel) + 1;
            const auto& column = record.matrix[reel];
            if (std::find(held.begin(), held.end(), number) == held.end() &&
                std::find(column.begin(), column.end(), 9) != column.end())
                held.push_back(number);
        }
        if (record.freeCount == 0) {
            inSeries = false;
            ++series;
        }
    }
    EXPECT_EQ(series, 2) << "two whole series of free spins";
}

}  // namespace
