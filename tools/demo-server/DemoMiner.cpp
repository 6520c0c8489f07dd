// Miner's spins: five columns of four rows, the plain symbols 1 to 12, the wild 13 and the scatter
// 14, on sixty lines. The two left columns show only their rows 1 and 2, so every line passes
// there, and nothing is won, marked or ticketed on their rows 0 and 3: the answer carries plain
// symbols on those cells. Scatters land only on columns 2 to 4, now and then two in a column; three
// win twenty free spins when a fourth lies with them, else five, and three more in free spins five.
#include <random>

#include "DemoMachines.h"
#include "classic_slots/miner/MinerIdentity.h"

namespace demo {

namespace {

constexpr int kPlain = 12;
constexpr int kWild = 13;
constexpr int kScatter = 14;
constexpr int kLines = 60;
// The columns shown only on their rows 1 and 2.
constexpr size_t kShortColumns = 2;
constexpr size_t kFirstShownRow = 1;
constexpr size_t kShownRows = 2;
// A column of columns 2 to 4 holds one scatter in four draws, two in twenty-five.
constexpr double kOneScatter = 0.25;
constexpr double kTwoScatters = 0.04;
constexpr int kManyScatters = 4;
constexpr int kManyFreeSpins = 20;
constexpr int kFewFreeSpins = 5;

bool hidden(size_t column, size_t row) {
    return column < kShortColumns && (row < kFirstShownRow || row >= kFirstShownRow + kShownRows);
}

// The cells no wheel shows hold the scatter while the event's ticket is placed, which never takes a
// scatter's cell; the records then read them as plain symbols. The shown cells of the left columns
// never hold one; each of the others' columns its one or two at random rows.
Board drawMiner(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    std::uniform_int_distribution<size_t> pick(0, machine.symbols.size() - 1);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (size_t column = 0; column < board.size(); ++column) {
        const size_t rows = static_cast<size_t>(machine.rowsOf(column));
        for (size_t row = 0; row < rows; ++row) {
            int id = kScatter;
            while (!hidden(column, row) && id == kScatter) id = machine.symbols[pick(random)];
            board[column].push_back(id);
        }
        if (column < kShortColumns || rows == 0) continue;
        const double roll = chance(random);
        const int scatters = roll < kTwoScatters ? 2 : roll < kTwoScatters + kOneScatter ? 1 : 0;
        std::uniform_int_distribution<size_t> at(0, rows - 1);
        for (int placed = 0; placed < scatters;) {
            int& cell = board[column][at(random)];
            if (cell == kScatter) continue;
            cell = kScatter;
            ++placed;
        }
    }
    return board;
}

int minerFreeSpins(const Json::Value& record) {
    int count = 0;
    for (const Json::Value& column : record["scatter_matrix"]) {
        for (const Json::Value& mark : column) count += mark.asInt() == 1;
    }
    return count >= kManyScatters ? kManyFreeSpins : kFewFreeSpins;
}

Json::Value minerRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Board board = drawn;
    std::uniform_int_distribution<int> plain(1, kPlain);
    for (size_t column = 0; column < board.size(); ++column) {
        for (size_t row = 0; row < board[column].size(); ++row) {
            if (hidden(column, row)) board[column][row] = plain(random);
        }
    }
    Json::Value records(Json::arrayValue);
    records.append(spinRecord(machine, board, bet));
    return records;
}

// Sixty lines over the rows the board shows: the two left columns' rows 1 and 2, the others' four.
std::vector<PayLine> minerLines(const std::vector<int>& reelRows) {
    std::vector<int> shown = reelRows;
    for (size_t column = 0; column < kShortColumns && column < shown.size(); ++column)
        shown[column] = kShownRows;
    std::vector<PayLine> lines = payLines(shown, kLines);
    for (PayLine& line : lines) {
        for (size_t column = 0; column < kShortColumns && column < line.size(); ++column)
            line[column] += static_cast<int>(kFirstShownRow);
    }
    return lines;
}

}  // namespace

Machine miner() {
    Machine m;
    identify(m, kMinerIdentity, "Miner");
    // Open to a new player.
    m.lobby.level = 0;
    m.reelRows = uniformRows(5, 4);
    m.lines = minerLines(m.reelRows);
    for (int s = 1; s <= kPlain; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    m.draw = drawMiner;
    m.records = minerRecords;
    m.freeSpinsWon = minerFreeSpins;
    // The wild makes many more lines: each pays less.
    m.threeBase = 6;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
