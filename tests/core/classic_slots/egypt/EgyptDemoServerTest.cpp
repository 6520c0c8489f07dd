// Egypt against the demo lobby server as a process: the server's boards of four rows with their
// whole and cut stacks and the cells it marks when three whole stacks win free spins, and the
// machine opened from a guest's lobby auto-spinning on the server's balance, for twenty spins and for
// five hundred without its memory growing.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "Sanitized.h"
#include "art/ResourceLog.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "services/Audio.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

class EgyptDemoServerTest : public ::testing::Test, protected testing_support::FreshLobbyState {
protected:
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    DemoGuest guest{{"--seed", "5"}};
    testing_support::Harness h;
    testing_support::EndRequests endRequests;
};

constexpr int kTicket = 100;

// The first row of a run of one stack's parts in order from the top part down, the run's length
// (0: none); the column holds no other part.
struct StackRun {
    int first = 0;
    int length = 0;
    bool ok = true;
};
StackRun stackRun(const std::vector<int>& column) {
    StackRun run;
    for (size_t row = 0; row < column.size(); ++row) {
        const int id = column[row];
        if (id < 11 || id == kTicket) continue;
        if (run.length == 0) {
            run.first = static_cast<int>(row);
        } else if (id != column[row - 1] + 1 || static_cast<int>(row) != run.first + run.length) {
            run.ok = false;
        }
        ++run.length;
    }
    if (run.length == 0) return run;
    const int firstId = column[static_cast<size_t>(run.first)];
    const int top = firstId <= 13 ? 11 : 14;
    const int lastId = firstId + run.length - 1;
    // Whole, cut by the top edge (it starts above the top part), or by the bottom edge.
    const bool whole = firstId == top && run.length == 3;
    const bool cutAbove = run.first == 0 && lastId == top + 2;
    const bool cutBelow = firstId == top && run.first + run.length == static_cast<int>(column.size());
    run.ok = run.ok && lastId <= top + 2 && (whole || cutAbove || cutBelow);
    return run;
}

TEST_F(EgyptDemoServerTest, TheServersBoardsHoldWholeAndCutStacksAndThreeWholeOnesAreMarked) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("egypt");
    ASSERT_EQ(info.gameId, 5);
    ASSERT_EQ(info.level_restriction, 0) << "a new player may open it";
    int whole = 0, cut = 0, awards = 0;
    bool freeSpin = false;  // the spin after one that leaves free spins to play costs nothing
    for (int spin = 0; spin < 120; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        const std::int64_t balance = dc()->getCoin();
        DemoGuest::Caller caller;
        eng::RefPtr<EgyptAPI> request(EgyptAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        ASSERT_FALSE(request->m_spinDatas.empty());
        const SpinData& record = request->m_spinDatas.front();
        ASSERT_EQ(record.matrix.size(), 5u);
        int wholeHere = 0;
        std::vector<std::vector<int> > marks(5, std::vector<int>(4, 0));
        for (size_t reel = 0; reel < 5; ++reel) {
            ASSERT_EQ(record.matrix[reel].size(), 4u);
            for (int id : record.matrix[reel]) EXPECT_TRUE((id >= 1 && id <= 16) || id == kTicket) << id;
            const StackRun run = stackRun(record.matrix[reel]);
            // A ticket may have landed on a stack's cell.
            const bool ticket =
                std::count(record.matrix[reel].begin(), record.matrix[reel].end(), kTicket) > 0;
            EXPECT_TRUE(run.ok || ticket) << "reel " << reel;
            if (run.length == 3) {
                ++wholeHere;
                for (int k = 0; k < 3; ++k)
                    marks[reel][static_cast<size_t>(run.first) + static_cast<size_t>(k)] = 1;
            } else if (run.length > 0) {
                ++cut;
            }
        }
        whole += wholeHere;
        if (wholeHere >= 3) {
            ++awards;
            EXPECT_EQ(record.scatterChoose, marks) << "the whole stacks' cells";
        } else {
            EXPECT_TRUE(record.scatterChoose.empty());
        }
        for (const Combination& c : record.combinations) {
            EXPECT_LE(c.element, 10) << "the stack parts pay nothing on a line";
            EXPECT_LE(c.lineNumber, 50);
        }
        if (!dc()->level_up) {
            EXPECT_EQ(dc()->getCoin(), balance - (freeSpin ? 0 : 25 * 50) + record.win) << "bet x 50 lines";
        }
        freeSpin = record.freeCount > 0;
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(cut, 0);
    EXPECT_GT(awards, 0);
}

TEST_F(EgyptDemoServerTest, TheLobbysEgyptAutoSpinsTwentyTimesOnTheServersBalance) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("egypt");
    ASSERT_EQ(info.gameId, 5);
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());

    EgyptSlotsScene* egypt =
        testing_support::openFromLoading<EgyptSlotsScene>(h, EgyptLoadingScene::scene(info));
    ASSERT_NE(egypt, nullptr) << h.sceneTree();
    eng::RefPtr<EgyptSlotsScene> machine(egypt);

    EXPECT_TRUE(testing_support::playTwentySpinsAndASeries(h, machine.get(), "egypt"))
        << "twenty auto-spins, then a series of free spins";
    EXPECT_GE(testing_support::spinsLogged(h, "egypt"), 20u) << "auto-spin kept going";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

// A session of hundreds of spins holds what its first spins held: nothing is kept per spin outside
// the scene (the resource log counts its look-ups, the sound player keeps no records in the game).
TEST_F(EgyptDemoServerTest, FiveHundredAutoSpinsKeepTheHeapFlat) {
    if (testing_support::kSanitized)
        GTEST_SKIP() << "heap figures and a soak this long mean something only in a plain build";
    h.director().setDrawingEnabled(false);
    ASSERT_TRUE(guest.logIn(h));
    EgyptSlotsScene* egypt = testing_support::openFromLoading<EgyptSlotsScene>(
        h, EgyptLoadingScene::scene(DemoGuest::machine("egypt")));
    ASSERT_NE(egypt, nullptr) << h.sceneTree();
    eng::RefPtr<EgyptSlotsScene> machine(egypt);
    eng::Audio::getInstance()->setRecording(false);  // as in the game

    // Sampled as each spin request goes out; two windows of ten spins compared, so one spin's
    // celebration or dialog does not decide it.
    struct Sample {
        double heap = 0, resources = 0, nodes = 0;
    };
    std::vector<Sample> samples;
    eng::ResourceLog& resources = eng::ResourceLog::getInstance();
    const size_t played = testing_support::playSpins(h, machine.get(), "egypt", 500, [&](size_t) {
        samples.push_back({static_cast<double>(mallinfo2().uordblks),
                           static_cast<double>(resources.retainedBytes()),
                           static_cast<double>(eng::Ref::liveCount())});
    });
    ASSERT_EQ(played, 500u) << h.sceneTree();
    const auto mean = [&](size_t from, double Sample::*field) {
        double sum = 0;
        for (size_t i = from; i < from + 10; ++i) sum += samples[i].*field;
        return sum / 10;
    };
    const size_t early = 49, late = 490;  // spins 50 to 59 and 491 to 500
    std::printf(
        "heap %.0f -> %.0f bytes, resource log %.0f -> %.0f bytes (%llu look-ups), nodes %.0f -> %.0f\n",
        mean(early, &Sample::heap), mean(late, &Sample::heap), mean(early, &Sample::resources),
        mean(late, &Sample::resources), static_cast<unsigned long long>(resources.lookups()),
        mean(early, &Sample::nodes), mean(late, &Sample::nodes));
    EXPECT_LE(mean(late, &Sample::heap), 1.10 * mean(early, &Sample::heap));
    EXPECT_LE(mean(late, &Sample::resources), 1.10 * mean(early, &Sample::resources));
    EXPECT_LE(mean(late, &Sample::nodes), 1.10 * mean(early, &Sample::nodes));
    EXPECT_GT(resources.lookups(), 100000u) << "the reels kept asking for their art";
}

}  // namespace
