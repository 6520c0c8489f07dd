// Christmas's row of the demo machines: reels of 4, 4, 2, 4 and 4 rows paid on all 512 ways, the
// plain symbols 1 to 10, the wild 11, the scatter 12 (three win free spins, as on Africa) and the
// special 13. Now and then the answer holds two records: the drawn board without wins, then the
// same board with a few cells turned wild, which pays; both carry their "wild_matrix". Each player
// has a pool per bet, growing with every stake; three 13s on the last record win it ("jackpot_win",
// credited), and it starts again.
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/christmas/ChristmasIdentity.h"

namespace demo {

namespace {

constexpr int kPlain = 10;
constexpr int kWild = 11;
constexpr int kScatter = 12;
constexpr int kSpecial = 13;
constexpr int kWays = 4 * 4 * 2 * 4 * 4;
constexpr int kSpecialsToWin = 3;
// A cell's chance of the scatter, the wild and the special, and a spin's of Santa's second record.
constexpr double kScatterChance = 1.0 / 20;
constexpr double kWildChance = 1.0 / 25;
constexpr double kSpecialChance = 1.0 / 30;
constexpr double kGiftChance = 1.0 / 6;
constexpr int kMostGifts = 5;
// A pool starts at this many bets per line and takes this share of every stake.
constexpr double kStartingBets = 4000;
constexpr double kPoolShare = 0.015;

Board drawChristmas(const Machine& machine, std::mt19937& random) {
    std::uniform_int_distribution<int> plain(1, kPlain);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row) {
            const double c = chance(random);
            board[reel].push_back(c < kScatterChance                                  ? kScatter
                                  : c < kScatterChance + kWildChance                  ? kWild
                                  : c < kScatterChance + kWildChance + kSpecialChance ? kSpecial
                                                                                      : plain(random));
        }
    }
    return board;
}

Board marksOf(const Board& board, int symbol) {
    Board marks(board.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int cell : board[reel]) marks[reel].push_back(cell == symbol ? 1 : 0);
    }
    return marks;
}

Json::Value christmasRecord(const Machine& machine, const Board& board, int bet) {
    Json::Value record = waysRecord(machine, board, bet);
    record["wild_matrix"] = gridOf(marksOf(board, kWild));
    record["special"] = gridOf(marksOf(board, kSpecial));
    return record;
}

Json::Value christmasRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    std::bernoulli_distribution gifts(kGiftChance);
    if (!gifts(random)) {
        records.append(christmasRecord(machine, drawn, bet));
        return records;
    }
    Json::Value first = christmasRecord(machine, drawn, bet);
    first["combinations"] = Json::Value(Json::arrayValue);
    first["choose"] = gridOf(marksOf(drawn, -1));
    first["win"] = 0;
    first["total_win"] = 0;
    records.append(first);
    // Santa's gifts land on plain cells only.
    Board gifted = drawn;
    std::vector<std::pair<size_t, size_t>> plainCells;
    for (size_t reel = 0; reel < gifted.size(); ++reel) {
        for (size_t row = 0; row < gifted[reel].size(); ++row) {
            if (gifted[reel][row] <= kPlain) plainCells.emplace_back(reel, row);
        }
    }
    std::shuffle(plainCells.begin(), plainCells.end(), random);
    const int count = std::uniform_int_distribution<int>(1, kMostGifts)(random);
    for (int i = 0; i < count && static_cast<size_t>(i) < plainCells.size(); ++i)
        gifted[plainCells[static_cast<size_t>(i)].first][plainCells[static_cast<size_t>(i)].second] = kWild;
    records.append(christmasRecord(machine, gifted, bet));
    return records;
}

// One player's pools on Christmas, one a bet per line.
class ChristmasPools : public MachineState {
public:
    void staked(const Machine&, int bet) override { m_bet = bet; }

    void drawn(const Machine& machine, Board& board, bool) override {
        ++m_spins;
        if (machine.jackpotEvery <= 0 || m_spins % machine.jackpotEvery != 0) return;
        // Three specials on plain cells of reels 0, 1 and 3.
        for (const size_t reel : {0u, 1u, 3u}) {
            if (reel < board.size() && !board[reel].empty()) board[reel][0] = kSpecial;
        }
    }

    void settled(const Machine&, Json::Value& record, bool) override {
        int specials = 0;
        for (const Json::Value& column : record["special"]) {
            for (const Json::Value& cell : column) specials += cell.asInt();
        }
        m_won = specials >= kSpecialsToWin;
        record["jackpot_win"] = Json::Int64(m_won ? static_cast<std::int64_t>(poolAt(m_bet)) : 0);
        m_settledWin = record["jackpot_win"].asInt64();
    }

    void answered(const Machine&, Json::Value& result, const Json::Value&, int bet, std::int64_t totalBet,
                  std::int64_t& credits) override {
        if (m_won) {
            credits += m_settledWin;
            m_pools[bet] = startingPool(bet);
        }
        m_pools[bet] = poolAt(bet) + static_cast<double>(totalBet) * kPoolShare;
        result["jackpot"]["jackpot_pool"] = poolAt(bet);
    }

    void history(const Machine&, Json::Value& result) const override {
        result["jackpot"]["jackpot_pool"] = poolAt(m_bet);
    }

    Json::Value jackpot(const Machine&, int bet) const override {
        Json::Value j;
        j["jackpot_pool"] = poolAt(bet);
        return j;
    }

private:
    static double startingPool(int bet) { return kStartingBets * bet + 0.5; }
    double poolAt(int bet) const {
        const auto pool = m_pools.find(bet);
        return pool != m_pools.end() ? pool->second : startingPool(bet);
    }

    std::map<int, double> m_pools;
    int m_bet = betRange().front();
    int m_spins = 0;
    bool m_won = false;
    std::int64_t m_settledWin = 0;
};

std::unique_ptr<MachineState> christmasPools() {
    return std::make_unique<ChristmasPools>();
}

}  // namespace

Machine christmas() {
    Machine m = plain(kChristmasIdentity, "Christmas");
    // Open to a new player, shown as new and among the high rollers' machines.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.lobby.highRoller = true;
    m.reelRows = {4, 4, 2, 4, 4};
    m.lines.clear();
    m.ways = kWays;
    m.symbols = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kWild, kScatter, kSpecial};
    m.wild = kWild;
    m.scatter = kScatter;
    m.highestPaying = kPlain;
    m.draw = drawChristmas;
    m.records = christmasRecords;
    m.newState = christmasPools;
    m.hasPools = true;
    m.threeBase = 90;
    m.threeStep = 12;
    return m;
}

}  // namespace demo
