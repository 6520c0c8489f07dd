// Japan's demo rules: four pools a player and bet, growing with each stake at that bet, shown in the
// spin, history and pool answers; with a pool won every Nth spin the four in turn, each credited at
// once and started again.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DemoMachines.h"

namespace {

// Drives Japan's pool state by hand, without a server, then checks its drawn boards and records. A
// spin passes through the state in a fixed order: staked, then settled, which writes any award
// into the record, then answered, which reads that record, credits the award and reports the
// pools. One state serves all the bets, so each expected row depends on the spins before it. The
// pool lists run mini, minor, max, grand, and a missing key reads as 0.
std::vector<double> poolsOf(const Json::Value& jackpot) {
    std::vector<double> out;
    for (const char* key : {"mini_pool", "minor_pool", "max_pool", "grand_pool"}) out.push_back(jackpot[key].asDouble());
    return out;
}

TEST(DemoJapan, ThePoolsGrowWithEachStakeAtTheirBetAndEveryNthSpinWinsTheNextInTurn) {
    demo::Machine japan = demo::japan();
    // Bet 25 thus stakes 25 * 720 = 18,000, the stake used below.
    ASSERT_EQ(japan.stakedLines(), 720);
    ASSERT_TRUE(japan.hasPools);
    japan.jackpotEvery = 2;
    const std::unique_ptr<demo::MachineState> state = japan.newState();
    ASSERT_TRUE(state);
    Json::Value history;
    state->history(japan, history);
    EXPECT_EQ(poolsOf(history["jackpot"]), (std::vector<double>{1500, 8000, 50000, 250000})) << "the lowest bet's";

    // An award is taken before the spin's own stake is added: on the second spin MINI pays 1,590,
    // restarts at 1,500 and ends at 1,590. The win count and the turn run across bets, and free
    // spins count too, so the fourth spin wins MINOR.
    struct Spin {
        int bet;
        std::int64_t stake;
        const char* type;
        std::int64_t award;
        std::vector<double> pools;  // after the spin
    };
    // A stake of 18,000 adds 90, 180, 360 and 720.
    const Spin spins[] = {
        {25, 18000, "", 0, {1590, 8180, 50360, 250720}},
        {25, 18000, "MINI", 1590, {1590, 8360, 50720, 251440}},
        {50, 36000, "", 0, {3180, 16360, 100720, 501440}},
        // A free spin stakes nothing.
        {25, 0, "MINOR", 8360, {1590, 8000, 50720, 251440}},
    };
    std::int64_t credits = 0;
    for (const Spin& s : spins) {
        SCOPED_TRACE(std::to_string(s.bet) + " " + s.type);
        state->staked(japan, s.bet);
        Json::Value record;
        state->settled(japan, record, false);
        // A record without these fields passes as no win, since null reads as "" and 0.
        EXPECT_EQ(record["jackpot_type"].asString(), s.type);
        EXPECT_EQ(record["jackpot_win"].asInt64(), s.award);
        Json::Value result;
        const std::int64_t before = credits;
        state->answered(japan, result, record, s.bet, s.stake, credits);
        EXPECT_EQ(credits - before, s.award) << "credited at once";
        EXPECT_EQ(poolsOf(result["jackpot"]), s.pools);
        EXPECT_EQ(poolsOf(state->jackpot(japan, s.bet)), s.pools) << "the pool request's answer";
    }
    EXPECT_EQ(poolsOf(state->jackpot(japan, 100)), (std::vector<double>{6000, 32000, 200000, 1000000}))
        << "a bet not played yet starts fresh";
    // Asking for bet 100's pools above must not change which bet the history shows.
    state->history(japan, history);
    EXPECT_EQ(poolsOf(history["jackpot"]), spins[3].pools) << "the last bet's";
}

TEST(DemoJapan, ItsRecordsPayOnWaysOverItsBoardOfThreeFourFiveFourThree) {
    const demo::Machine japan = demo::japan();
    // The fixed seed repeats the same boards on each run.
    std::mt19937 random(16);
    for (int i = 0; i < 50; ++i) {
        const demo::Board board = demo::drawBoard(japan, random);
        ASSERT_EQ(board.size(), 5u);
        for (size_t reel = 0; reel < 5; ++reel) ASSERT_EQ(static_cast<int>(board[reel].size()), japan.rowsOf(reel));
        const Json::Value records = japan.records(japan, board, 25, random);
        ASSERT_EQ(records.size(), 1u);
        // The record's win must be the ways win alone.
        EXPECT_EQ(records[0]["win"], demo::waysRecord(japan, board, 25)["win"]);
        for (const auto& column : board)
            for (int cell : column) EXPECT_TRUE(cell >= 1 && cell <= 13) << cell;
    }
}

}  // namespace
