// China end to end against the demo lobby server as a process: a guest's lobby opens China's loading
// scene, the machine opens on its history and auto-spins twenty times and through a free-spin series
// without an error, the giant block landing on the way, the shown balance staying the server's and
// no log line holding the player's token; and the server's boards, spin by spin, hold the block whole
// or cut on reels 1 to 4 only.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DemoMachineTest.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/china/ChinaSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"

namespace {

using testing_support::DemoGuest;

constexpr int kFirstTile = 30;
constexpr int kLastTile = 45;

bool isTile(int id) {
    return id >= kFirstTile && id <= kLastTile;
}

// The block's place on a board: the rows its picture is shifted by (its top row on board row
// `shift`), or why the tiles are not one block of reels 1 to 4. No tile at all: `none`.
struct Block {
    bool none = true;
    bool whole = false;
    std::string fault;
};
Block blockOf(const std::vector<std::vector<int> >& matrix) {
    Block b;
    bool shiftKnown = false;
    int shift = 0;
    for (size_t reel = 0; reel < matrix.size(); ++reel) {
        for (size_t row = 0; row < matrix[reel].size(); ++row) {
            const int id = matrix[reel][row];
            // The ticket may stand on a cell the block would cover.
            if (!isTile(id)) continue;
            b.none = false;
            if (reel < 1 || reel > 4) {
                b.fault = "a tile on reel " + std::to_string(reel);
                return b;
            }
            const int tile = id - kFirstTile;
            if (tile % 4 != static_cast<int>(reel) - 1) {
                b.fault = "tile " + std::to_string(tile) + " on reel " + std::to_string(reel);
                return b;
            }
            const int here = static_cast<int>(row) - tile / 4;
            if (shiftKnown && here != shift) {
                b.fault = "tiles of two blocks";
                return b;
            }
            shift = here;
            shiftKnown = true;
        }
    }
    b.whole = shiftKnown && shift == 0;
    return b;
}

class ChinaDemoServerTest : public testing_support::DemoMachineTest {
protected:
    ChinaDemoServerTest() : DemoMachineTest("13") {}
};

TEST_F(ChinaDemoServerTest, TheLobbysChinaAutoSpinsTwentyTimesAndThroughFreeSpinsWithItsBlock) {
    h.director().setDrawingEnabled(false);  // thousands of frames; nothing here looks at pixels
    ASSERT_TRUE(guest.logIn(h)) << "the guest's login and lobby configuration";
    const std::string token = dc()->token;
    ASSERT_FALSE(token.empty());
    eng::RefPtr<ChinaSlotsScene> machine(openFromLobby<ChinaSlotsScene, ChinaLoadingScene>("china", 10));
    ASSERT_NE(machine.get(), nullptr);

    int blocks = 0;
    size_t checkedAt = 0;
    const bool series = testing_support::playTwentySpinsAndASeries(h, machine.get(), "china", [&] {
        const size_t spins = testing_support::spinsLogged(h, "china");
        if (machine->spinState().records.empty() || checkedAt == spins) return;
        checkedAt = spins;
        const Block block = blockOf(machine->spinState().records.back().matrix);
        EXPECT_EQ(block.fault, "");
        blocks += !block.none;
    });
    EXPECT_TRUE(series) << "twenty auto-spins, then a whole series of free spins; status "
                        << machine->spinState().status << " after "
                        << testing_support::spinsLogged(h, "china") << " spins";
    EXPECT_GE(testing_support::spinsLogged(h, "china"), 20u) << "auto-spin kept going";
    EXPECT_GE(blocks, 1) << "the block landed";
    testing_support::expectOnTheServersTerms(h, machine, token);
}

TEST_F(ChinaDemoServerTest, TheServersBoardsFitTheReelsAndHoldTheBlockWholeOrCutOnReelsOneToFour) {
    ASSERT_TRUE(guest.logIn(h));
    const GameInfo info = DemoGuest::machine("china");
    const std::vector<size_t> rows = {3, 4, 4, 4, 4, 3};
    int whole = 0, cut = 0, tileLines = 0;
    for (int spin = 0; spin < 200; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin + 1));
        DemoGuest::Caller caller;
        eng::RefPtr<ChinaAPI> request(ChinaAPI::createSpinAPI(&caller, info, 25));
        ASSERT_TRUE(DemoGuest::send(h, request.get(), caller));
        ASSERT_FALSE(request->m_spinDatas.empty());
        const SpinData& record = request->m_spinDatas.back();
        std::vector<size_t> shape;
        for (const std::vector<int>& column : record.matrix) shape.push_back(column.size());
        ASSERT_EQ(shape, rows);
        const Block block = blockOf(record.matrix);
        EXPECT_EQ(block.fault, "");
        if (block.none) continue;
        ++(block.whole ? whole : cut);
        // A tile on a winning line counts as the wild: the line runs on over it.
        for (const Combination& line : record.combinations) {
            for (size_t reel = 0; reel < line.lineChoose.size() && reel < line.winLine.size(); ++reel) {
                if (line.lineChoose[reel] != 1) continue;
                const auto row = static_cast<size_t>(line.winLine[reel]);
                tileLines += row < record.matrix[reel].size() && isTile(record.matrix[reel][row]);
            }
        }
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(cut, 0);
    EXPECT_GT(tileLines, 0) << "tiles win on lines";
}

}  // namespace
