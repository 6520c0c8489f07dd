// Egypt's boards: the ordinary symbols 1 to 10 on five reels of four rows, and now and then on a
// reel a stack of three cells, the pharaoh (11, 12, 13 from the top) or the cleopatra (14, 15, 16),
// whole on the board or cut by its top or bottom edge. Three complete stacks or more win free spins.
// The ticket of the collection event (100) may land on a stack's cell, which then is not whole.
#include "DemoMachines.h"
#include "classic_slots/egypt/EgyptIdentity.h"

namespace demo {

namespace {

constexpr int kStackParts = 3;
// The pharaoh's and the cleopatra's top parts; the middle and bottom follow.
constexpr int kStackTops[] = {11, 14};
// One reel in two carries a stack.
constexpr double kStackChance = 0.5;

// The first row of the complete stack in a reel's column, or -1.
int completeStackRow(const std::vector<int>& column) {
    for (int top : kStackTops) {
        for (size_t first = 0; first + kStackParts <= column.size(); ++first) {
            bool whole = true;
            for (int k = 0; k < kStackParts; ++k) whole = whole && column[first + k] == top + k;
            if (whole) return static_cast<int>(first);
        }
    }
    return -1;
}

Board drawEgypt(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    std::uniform_int_distribution<size_t> pick(0, machine.symbols.size() - 1);
    std::bernoulli_distribution stacked(kStackChance);
    std::uniform_int_distribution<size_t> which(0, 1);
    for (size_t index = 0; index < board.size(); ++index) {
        std::vector<int>& reel = board[index];
        const int rows = machine.rowsOf(index);
        for (int row = 0; row < rows; ++row) reel.push_back(machine.symbols[pick(random)]);
        if (!stacked(random)) continue;
        const int top = kStackTops[which(random)];
        // The stack's top part from one row above the reel to one row past where it fits whole, so
        // half the stacks show whole and the others lose a part to an edge.
        const int first = std::uniform_int_distribution<int>(-1, rows - kStackParts + 1)(random);
        for (int k = 0; k < kStackParts; ++k) {
            const int row = first + k;
            if (row >= 0 && row < rows) reel[static_cast<size_t>(row)] = top + k;
        }
    }
    return board;
}

Board egyptFreeSpinCells(const Machine&, const Board& board) {
    Board cells;
    for (const auto& column : board) cells.emplace_back(column.size(), 0);
    int stacks = 0;
    for (size_t reel = 0; reel < board.size(); ++reel) {
        const int first = completeStackRow(board[reel]);
        if (first < 0) continue;
        ++stacks;
        for (int k = 0; k < kStackParts; ++k)
            cells[reel][static_cast<size_t>(first) + static_cast<size_t>(k)] = 1;
    }
    return stacks >= 3 ? cells : Board();
}

}  // namespace

Machine egypt() {
    Machine m;
    identify(m, kEgyptIdentity, "Egypt");
    // Open to a new player and shown in front.
    m.lobby.featured = true;
    m.reelRows = uniformRows(5, 4);
    m.lines = payLines(m.reelRows, 50);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    // The stack parts pay nothing on a line; the stacks win free spins.
    m.highestPaying = 10;
    m.ticket = 100;
    m.draw = drawEgypt;
    m.freeSpinCells = egyptFreeSpinCells;
    return m;
}

}  // namespace demo
