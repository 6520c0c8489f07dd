// Broadway's row of the demo machines: five reels of three rows on 30 lines, the ordinary symbols 1
// to 8, the respin symbol 9, the wild 10, the scatter 11 (three win free spins, as on Africa) and
// the collection symbol 100. Now and then reel 0 lands all 9s: the answer then holds 2 to 4 records,
// each after the first keeping reel 0 and the 9s and 10s of reels 1 to 4 and drawing their other
// cells again; the wins are the last record's. Each player has a points jackpot: a landed 100 adds
// the points its bet gives, the meter filling up to "max" wins the pool, which grows with the bets,
// and starts a new meter.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/broadway/BroadwayIdentity.h"

namespace demo {

namespace {

constexpr int kRespin = 9;
constexpr int kWild = 10;
constexpr int kScatter = 11;
constexpr int kCollection = 100;
constexpr int kLines = 30;
constexpr int kJackpotMax = 50;
constexpr std::int64_t kStartingPool = 250000;
// A cell's chance of the scatter, the wild and the collection symbol, and a spin's of a respin
// series: seldom enough that free spins end and a meter takes a while.
constexpr double kScatterChance = 1.0 / 15;
constexpr double kWildChance = 1.0 / 25;
constexpr double kCollectionChance = 1.0 / 30;
constexpr double kRespinChance = 1.0 / 8;
// The points one collection symbol is worth at each bet per line.
const std::pair<int, int> kPointsPerBet[] = {{25, 1}, {50, 2}, {100, 4}, {250, 10}, {500, 20}};

int drawCell(std::mt19937& random, bool collectionToo) {
    std::uniform_int_distribution<int> plain(1, kRespin);
    std::bernoulli_distribution scatter(kScatterChance);
    std::bernoulli_distribution wild(kWildChance);
    std::bernoulli_distribution collection(kCollectionChance);
    if (scatter(random)) return kScatter;
    if (wild(random)) return kWild;
    if (collectionToo && collection(random)) return kCollection;
    return plain(random);
}

Board drawBroadway(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row) board[reel].push_back(drawCell(random, true));
    }
    return board;
}

// "choose": 1 on every cell a winning line counts; "collection_matrix" and "collection_count": the
// collection symbols the board shows.
void markCells(Json::Value& record, const Board& board) {
    Board collected(board.size());
    int count = 0;
    for (size_t reel = 0; reel < board.size(); ++reel) {
        collected[reel].assign(board[reel].size(), 0);
        for (size_t row = 0; row < board[reel].size(); ++row) {
            if (board[reel][row] != kCollection) continue;
            collected[reel][row] = 1;
            ++count;
        }
    }
    record["choose"] = gridOf(winningCells(record, board));
    record["collection_matrix"] = gridOf(collected);
    record["collection_count"] = count;
}

Json::Value broadwayRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    Board board = drawn;
    std::bernoulli_distribution respins(kRespinChance);
    int count = 1;
    if (respins(random)) {
        board[0].assign(static_cast<size_t>(machine.rowsOf(0)), kRespin);
        count = std::uniform_int_distribution<int>(2, 4)(random);
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Reel 0 and the held 9s and 10s stay; the other cells roll again.
            for (size_t reel = 1; reel < board.size(); ++reel) {
                for (int& cell : board[reel]) {
                    if (cell != kRespin && cell != kWild) cell = drawCell(random, i + 1 == count);
                }
            }
        }
        Json::Value record = spinRecord(machine, board, bet);
        if (i + 1 < count) {
            // The wins are the last record's.
            record["combinations"] = Json::Value(Json::arrayValue);
            record["win"] = 0;
            record["total_win"] = 0;
        }
        markCells(record, board);
        records.append(record);
    }
    return records;
}

// One player's points jackpot on Broadway.
class PointsJackpot : public MachineState {
public:
    void answered(const Machine& machine, Json::Value& result, const Json::Value& lastRecord, int bet,
                  std::int64_t totalBet, std::int64_t& credits) override {
        if (m_max <= 0) m_max = m_lastMax = machine.jackpotMax;
        m_pool += totalBet / 10;
        m_count += lastRecord["collection_count"].asInt64() * pointsAt(bet);
        m_won = m_count >= m_max;
        m_jackpotWin = 0;
        if (m_won) {
            m_jackpotWin = m_pool;
            credits += m_pool;
            m_lastMax = m_max;
            m_count = 0;
            m_pool = kStartingPool;
        }
        result["jackpot"] = shown(machine, true);
    }

    void history(const Machine& machine, Json::Value& result) const override {
        result["jackpot"] = shown(machine, false);
    }

private:
    static std::int64_t pointsAt(int bet) {
        for (const auto& entry : kPointsPerBet) {
            if (entry.first == bet) return entry.second;
        }
        return 0;
    }

    // Before the first spin the meter is the machine's fresh one.
    Json::Value shown(const Machine& machine, bool spun) const {
        const std::int64_t max = m_max > 0 ? m_max : machine.jackpotMax;
        Json::Value j;
        j["win"] = spun && m_won;
        j["jackpot_win"] = Json::Int64(spun ? m_jackpotWin : 0);
        j["count"] = Json::Int64(m_count);
        j["max"] = Json::Int64(max);
        j["last_max"] = Json::Int64(m_max > 0 ? m_lastMax : max);
        j["jackpot_pool"] = Json::Int64(m_pool);
        Json::Value& points = j["bet_to_collection"] = Json::Value(Json::objectValue);
        for (const auto& entry : kPointsPerBet) points[std::to_string(entry.first)] = entry.second;
        return j;
    }

    std::int64_t m_count = 0;
    std::int64_t m_max = 0;
    std::int64_t m_lastMax = 0;
    std::int64_t m_pool = kStartingPool;
    std::int64_t m_jackpotWin = 0;
    bool m_won = false;
};

std::unique_ptr<MachineState> pointsJackpot() {
    return std::make_unique<PointsJackpot>();
}

}  // namespace

Machine broadway() {
    Machine m = plain(kBroadwayIdentity, "Broadway");
    // Open to a new player, shown as new.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.lines = payLines(m.reelRows, kLines);
    m.symbols = {1, 2, 3, 4, 5, 6, 7, 8, kRespin, kWild, kScatter};
    m.wild = kWild;
    m.scatter = kScatter;
    m.highestPaying = kRespin;
    m.draw = drawBroadway;
    m.records = broadwayRecords;
    m.newState = pointsJackpot;
    m.jackpotMax = kJackpotMax;
    m.threeBase = 6;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
