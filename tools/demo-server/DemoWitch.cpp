// Witch's row of the demo machines: five reels of three rows on 30 lines, the plain symbols 1 to 10,
// six wild kinds 11 to 16 that each stand in on a line (an expanding kind, 13, 15 or 16, for every
// cell of its reel), the scatter 17 and the event's ticket. "wild_matrix" holds the kind under each
// winning cell. Now and then a sticky kind (11, 14 or 15) lands and the spin respins once or twice:
// each record but the last names in "special" the stickies that stay (11 and 14 on their cells, 15
// for its whole reel, which stands still) and in "choose" its winning cells, the next record keeps
// them and draws the other cells anew, and the last record pays what every record won. Three
// scatters on the last board win free spins, as on Africa.
#include <algorithm>
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/witch/WitchIdentity.h"

namespace demo {

namespace {

constexpr int kFirstWild = 11;
constexpr int kLastWild = 16;
constexpr int kStickyWild = 11;
constexpr int kStickyDouble = 14;
constexpr int kStickyExpanding = 15;
constexpr int kScatter = 17;
constexpr int kTicket = 100;
constexpr int kLines = 30;
// A cell's chance of the scatter and of a wild that does not stick; a board's chance of a sticky
// kind, which starts respins.
constexpr double kScatterChance = 1.0 / 20;
constexpr double kWildChance = 1.0 / 25;
constexpr double kStickyChance = 1.0 / 5;
const int kLooseWilds[] = {12, 13, 16};
const int kStickyWilds[] = {kStickyWild, kStickyDouble, kStickyExpanding};

bool isWild(int id) {
    return id >= kFirstWild && id <= kLastWild;
}

bool expands(int id) {
    return id == 13 || id == 15 || id == 16;
}

int drawCell(std::mt19937& random) {
    if (std::bernoulli_distribution(kScatterChance)(random)) return kScatter;
    if (std::bernoulli_distribution(kWildChance)(random))
        return kLooseWilds[std::uniform_int_distribution<size_t>(0, std::size(kLooseWilds) - 1)(random)];
    return std::uniform_int_distribution<int>(1, 10)(random);
}

Board drawWitch(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row) board[reel].push_back(drawCell(random));
    }
    return board;
}

// Each reel's expanding kind (its first from the top), 0 where it has none.
std::vector<int> expandingKinds(const Board& board) {
    std::vector<int> kinds(board.size(), 0);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int id : board[reel]) {
            if (expands(id)) {
                kinds[reel] = id;
                break;
            }
        }
    }
    return kinds;
}

// The record of `board`: its wins read with every kind as the one wild (an expanding one over its
// whole reel), and the kind under each winning cell.
Json::Value witchRecord(const Machine& machine, const Board& board, int bet) {
    const std::vector<int> expanding = expandingKinds(board);
    Board counted = board;
    for (size_t reel = 0; reel < counted.size(); ++reel) {
        for (int& cell : counted[reel]) {
            if (expanding[reel] != 0 || isWild(cell)) cell = machine.wild;
        }
    }
    Json::Value record = spinRecord(machine, counted, bet);
    record["matrix"] = gridOf(board);
    Board kinds(board.size());
    for (size_t reel = 0; reel < board.size(); ++reel) kinds[reel].assign(board[reel].size(), 0);
    for (const Json::Value& line : record["combinations"]) {
        for (Json::ArrayIndex reel = 0; reel < line["winLine"].size() && reel < board.size(); ++reel) {
            if (line["lineChoose"][reel].asInt() != 1) continue;
            const size_t row = static_cast<size_t>(line["winLine"][reel].asInt());
            if (row >= board[reel].size()) continue;
            if (expanding[reel] != 0) {
                kinds[reel][row] = expanding[reel];
            } else if (isWild(board[reel][row])) {
                kinds[reel][row] = board[reel][row];
            }
        }
    }
    record["wild_matrix"] = gridOf(kinds);
    return record;
}

// The winning cells of a record, 1 on each.
Json::Value winningCells(const Json::Value& record, const Board& board) {
    Board cells(board.size());
    for (size_t reel = 0; reel < board.size(); ++reel) cells[reel].assign(board[reel].size(), 0);
    for (const Json::Value& line : record["combinations"]) {
        for (Json::ArrayIndex reel = 0; reel < line["winLine"].size() && reel < board.size(); ++reel) {
            const size_t row = static_cast<size_t>(line["winLine"][reel].asInt());
            if (line["lineChoose"][reel].asInt() == 1 && row < cells[reel].size()) cells[reel][row] = 1;
        }
    }
    return gridOf(cells);
}

// The stickies of `board` that stay: 11 and 14 on their cells, a reel's first 15 for the reel.
Board stickiesOf(const Board& board) {
    Board special(board.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        special[reel].assign(board[reel].size(), 0);
        for (size_t row = 0; row < board[reel].size(); ++row) {
            const int id = board[reel][row];
            if (id == kStickyWild || id == kStickyDouble) special[reel][row] = id;
            if (id == kStickyExpanding) {
                special[reel][row] = id;
                break;
            }
        }
    }
    return special;
}

// The next respin's board: a pinned reel and the sticky and ticket cells as they are, the rest drawn anew.
Board respun(const Board& board, const Board& special, std::mt19937& random) {
    Board next = board;
    for (size_t reel = 0; reel < next.size(); ++reel) {
        if (std::find(special[reel].begin(), special[reel].end(), kStickyExpanding) != special[reel].end())
            continue;
        for (size_t row = 0; row < next[reel].size(); ++row) {
            if (special[reel][row] == 0 && next[reel][row] != kTicket) next[reel][row] = drawCell(random);
        }
    }
    return next;
}

Json::Value witchRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    Board board = drawn;
    if (std::bernoulli_distribution(kStickyChance)(random)) {
        // A sticky kind on a cell the ticket does not hold.
        std::vector<std::pair<size_t, size_t>> cells;
        for (size_t reel = 0; reel < board.size(); ++reel) {
            for (size_t row = 0; row < board[reel].size(); ++row) {
                if (board[reel][row] != kTicket) cells.emplace_back(reel, row);
            }
        }
        if (!cells.empty()) {
            const auto [reel, row] =
                cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(random)];
            board[reel][row] =
                kStickyWilds[std::uniform_int_distribution<size_t>(0, std::size(kStickyWilds) - 1)(random)];
        }
    }
    Board special = stickiesOf(board);
    bool sticky = false;
    for (const auto& reel : special)
        sticky = sticky || std::any_of(reel.begin(), reel.end(), [](int v) { return v; });
    const int count = sticky ? std::uniform_int_distribution<int>(2, 3)(random) : 1;
    Json::Int64 won = 0;
    for (int k = 0; k < count; ++k) {
        Json::Value record = witchRecord(machine, board, bet);
        won += record["win"].asInt64();
        if (k + 1 < count) {
            record["special"] = gridOf(special);
            record["choose"] = winningCells(record, board);
            board = respun(board, special, random);
        } else {
            record["win"] = won;
            record["total_win"] = won;
        }
        records.append(record);
    }
    return records;
}

}  // namespace

Machine witch() {
    Machine m;
    identify(m, kWitchIdentity, "Witch");
    // Open to a new player.
    m.lobby.level = 0;
    m.reelRows = uniformRows(5, 3);
    m.lines = payLines(m.reelRows, kLines);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    for (int s = kFirstWild; s <= kLastWild; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kScatter);
    // Every kind is counted as the first on a line.
    m.wild = kFirstWild;
    m.scatter = kScatter;
    m.highestPaying = 10;
    // Six kinds of wild, reels grown wholly wild and respins paying every record: each line pays
    // far less.
    m.threeBase = 1;
    m.threeStep = 1;
    m.ticket = kTicket;
    m.draw = drawWitch;
    m.records = witchRecords;
    return m;
}

}  // namespace demo
