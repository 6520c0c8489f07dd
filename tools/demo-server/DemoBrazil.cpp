// Brazil's row of the demo machines: five reels of 4, 4, 6, 6 and 6 rows on 120 lines, the plain
// symbols 1 to 9 and the scatter 13 (on one cell in forty). Now and then one or two of the big
// reels (3 to 5, counted from 1) turn wild: the record names them in "all_wild_columns", its board
// shows the reel's wild (10, 11 or 12) in one cell of it, and its wins are read as if the whole reel
// showed it. When free spins are won, the cells of the two left reels that show the first plain
// symbol of reel 0 are held for the series: each free spin's board shows them, and the record that
// won them and every free spin's record list them in "holds" (the held symbol, 0 elsewhere).
#include <algorithm>
#include <memory>
#include <random>

#include "DemoMachines.h"
#include "classic_slots/brazil/BrazilIdentity.h"

namespace demo {

namespace {

constexpr int kScatter = 13;
// The wild of reel 3 (counted from 1); reels 4 and 5 have the next two.
constexpr int kFirstWild = 10;
constexpr size_t kFirstWildReel = 2;
constexpr size_t kLastWildReel = 4;
// The held cells stand on the two left reels.
constexpr size_t kHeldReels = 2;
// One spin in six turns reels wild.
constexpr double kWildChance = 1.0 / 6;
// On 26 cells a scatter as likely as a plain symbol would win free spins every other spin, and more
// free spins as often in them: it stands on one cell in forty.
constexpr double kScatterChance = 1.0 / 40;

Board brazilBoard(const Machine& machine, std::mt19937& random) {
    std::bernoulli_distribution scatter(kScatterChance);
    std::uniform_int_distribution<int> plain(1, 9);
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row)
            board[reel].push_back(scatter(random) ? kScatter : plain(random));
    }
    return board;
}

int wildOf(size_t reel) {
    return kFirstWild + static_cast<int>(reel - kFirstWildReel);
}

Json::Value brazilRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    if (!std::bernoulli_distribution(kWildChance)(random)) {
        records.append(spinRecord(machine, drawn, bet));
        return records;
    }
    Board board = drawn;
    // A reel holding the ticket the event placed stays as drawn, so the ticket stays on the board.
    std::vector<size_t> reels;
    for (size_t reel = kFirstWildReel; reel <= kLastWildReel && reel < board.size(); ++reel) {
        if (std::find(board[reel].begin(), board[reel].end(), machine.ticket) == board[reel].end())
            reels.push_back(reel);
    }
    std::shuffle(reels.begin(), reels.end(), random);
    reels.resize(std::min<size_t>(reels.size(), std::uniform_int_distribution<size_t>(1, 2)(random)));
    std::sort(reels.begin(), reels.end());
    // The wins are read with every wild as the machine's one wild.
    Board counted = board;
    Json::Value columns(Json::arrayValue);
    for (size_t reel : reels) {
        const size_t row = std::uniform_int_distribution<size_t>(0, board[reel].size() - 1)(random);
        board[reel][row] = wildOf(reel);
        counted[reel].assign(board[reel].size(), machine.wild);
        columns.append(static_cast<int>(reel) + 1);
    }
    Json::Value record = spinRecord(machine, counted, bet);
    record["matrix"] = gridOf(board);
    if (!reels.empty()) record["all_wild_columns"] = columns;
    records.append(record);
    return records;
}

// One player's held cells on Brazil.
class HeldCells : public MachineState {
public:
    void drawn(const Machine&, Board& board, bool freeSpin) override {
        m_freeSpin = freeSpin;
        if (!freeSpin) return;
        for (size_t reel = 0; reel < m_held.size() && reel < board.size(); ++reel) {
            for (size_t row = 0; row < m_held[reel].size() && row < board[reel].size(); ++row) {
                if (m_held[reel][row] > 0) board[reel][row] = m_held[reel][row];
            }
        }
    }

    void settled(const Machine& machine, Json::Value& record, bool freeSpinsGoOn) override {
        if (!m_freeSpin && freeSpinsGoOn) hold(machine, record["matrix"]);
        if (!m_held.empty() && (m_freeSpin || freeSpinsGoOn)) record["holds"] = gridOf(m_held);
        if (!freeSpinsGoOn) m_held.clear();
    }

private:
    // The cells of the left reels that show the first plain symbol of reel 0.
    void hold(const Machine& machine, const Json::Value& matrix) {
        m_held.clear();
        int symbol = 0;
        for (const Json::Value& cell : matrix[0]) {
            const int id = cell.asInt();
            if (id >= 1 && id <= 9 && symbol == 0) symbol = id;
        }
        for (Json::ArrayIndex reel = 0; reel < matrix.size(); ++reel) {
            std::vector<int> column(static_cast<size_t>(machine.rowsOf(reel)), 0);
            for (Json::ArrayIndex row = 0; reel < kHeldReels && row < matrix[reel].size(); ++row) {
                if (row < column.size() && matrix[reel][row].asInt() == symbol) column[row] = symbol;
            }
            m_held.push_back(column);
        }
        if (symbol == 0) m_held.clear();
    }

    Board m_held;  // per reel and row: the symbol held for the rest of the series, 0 elsewhere
    bool m_freeSpin = false;
};

std::unique_ptr<MachineState> heldCells() {
    return std::make_unique<HeldCells>();
}

}  // namespace

Machine brazil() {
    Machine m = plain(kBrazilIdentity, "Brazil");
    // Open to a new player, so the demo reaches its wild reels and held cells.
    m.lobby.level = 4;
    m.reelRows = {4, 4, 6, 6, 6};
    m.lines = payLines(m.reelRows, 120);
    m.symbols.push_back(kScatter);
    m.wild = kFirstWild;
    m.scatter = kScatter;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    m.ticketSparesWilds = true;
    m.draw = brazilBoard;
    m.records = brazilRecords;
    m.newState = heldCells;
    return m;
}

}  // namespace demo
