// ThanksGiving's row of the demo machines: six reels of four rows on 50 lines, the ordinary symbols 1
// to 10, the mystery symbol 11, the wild 12 and the scatter 13 (three win free spins, as on Africa).
// Now and then the answer holds two records: the first shows mystery symbols on a few cells, the
// last the same board with every mystery cell opened into one symbol, and the wins. Every record
// marks the cells its winning lines count in "choose", over the board's whole shape.
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/thanksgiving/ThanksGivingIdentity.h"

namespace demo {

namespace {

constexpr int kMystery = 11;
constexpr int kWild = 12;
constexpr int kScatter = 13;
constexpr int kLines = 50;
// A cell's chance of the scatter and of the wild, and a spin's of mystery symbols: on 24 cells
// alike likely symbols would win free spins on nearly every board.
constexpr double kScatterChance = 1.0 / 40;
constexpr double kWildChance = 1.0 / 25;
constexpr double kMysteryChance = 1.0 / 4;
// How many cells a mystery spin covers.
constexpr int kFewestMysteries = 2;
constexpr int kMostMysteries = 6;

Board drawThanksGiving(const Machine& machine, std::mt19937& random) {
    return drawRareWildAndScatter(machine, random, kScatterChance, kWildChance);
}

// "choose": 1 on every cell a winning line of the record counts, 0 on the others.
void markChosen(Json::Value& record, const Board& board) {
    record["choose"] = gridOf(winningCells(record, board));
}

Json::Value thanksGivingRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    std::bernoulli_distribution mystery(kMysteryChance);
    if (mystery(random)) {
        // The covered cells are the opened board's own, the scatters left as they are.
        Board covered = drawn;
        std::uniform_int_distribution<size_t> reelOf(0, covered.size() - 1);
        const int cells = std::uniform_int_distribution<int>(kFewestMysteries, kMostMysteries)(random);
        for (int i = 0; i < cells; ++i) {
            std::vector<int>& column = covered[reelOf(random)];
            int& cell = column[std::uniform_int_distribution<size_t>(0, column.size() - 1)(random)];
            if (cell != kScatter) cell = kMystery;
        }
        Board opened = covered;
        const int into = std::uniform_int_distribution<int>(1, kWild)(random);
        for (std::vector<int>& column : opened) {
            for (int& cell : column) {
                if (cell == kMystery) cell = into == kMystery ? kWild : into;
            }
        }
        Json::Value first = spinRecord(machine, covered, bet);
        // The wins are the opened board's.
        first["combinations"] = Json::Value(Json::arrayValue);
        first["win"] = 0;
        first["total_win"] = 0;
        markChosen(first, covered);
        records.append(first);
        Json::Value last = spinRecord(machine, opened, bet);
        markChosen(last, opened);
        records.append(last);
        return records;
    }
    Json::Value only = spinRecord(machine, drawn, bet);
    markChosen(only, drawn);
    records.append(only);
    return records;
}

}  // namespace

Machine thanksGiving() {
    Machine m;
    identify(m, kThanksGivingIdentity, "Thanksgiving");
    // Open to a new player, shown as new.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.reelRows = uniformRows(6, 4);
    m.lines = payLines(m.reelRows, kLines);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.highestPaying = 10;
    m.draw = drawThanksGiving;
    m.records = thanksGivingRecords;
    // Fifty lines over six reels and a wild among twelve symbols: each line pays less.
    m.threeBase = 3;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
