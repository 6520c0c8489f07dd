// Zeus's spins: the plain symbols 1 to 8, the wild 9 on the middle three reels only (as on the
// machine's strips) and the scatter 10. Now and then the wilds grow: the answer then holds two
// records, the first with a wild or more where they landed on the middle reels, marked in
// "wild_matrix", the last with each of those reels wholly wild and the wins read on it.
#include <algorithm>
#include <random>

#include "DemoMachines.h"
#include "classic_slots/zeus/ZeusIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 9;
constexpr int kScatter = 10;
// The middle reels, the only ones a wild stands on.
constexpr size_t kFirstWildReel = 1;
constexpr size_t kLastWildReel = 3;
// One spin in four lets its wilds grow.
constexpr double kGrowChance = 0.25;

Json::Value zeusRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Board board = drawn;
    std::uniform_int_distribution<int> plain(1, 8);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        if (reel >= kFirstWildReel && reel <= kLastWildReel) continue;
        for (int& cell : board[reel]) {
            if (cell == kWild) cell = plain(random);
        }
    }
    Json::Value records(Json::arrayValue);
    if (!std::bernoulli_distribution(kGrowChance)(random)) {
        records.append(spinRecord(machine, board, bet));
        return records;
    }
    // A reel holding the ticket the event placed does not grow, so the ticket stays on the board.
    const auto holdsTicket = [&](size_t reel) {
        return std::find(board[reel].begin(), board[reel].end(), machine.ticket) != board[reel].end();
    };
    // At least one middle reel shows a wild to grow.
    bool any = false;
    for (size_t reel = kFirstWildReel; reel <= kLastWildReel; ++reel) {
        if (holdsTicket(reel)) continue;
        for (int cell : board[reel]) any = any || cell == kWild;
    }
    if (!any) {
        std::uniform_int_distribution<size_t> reel(kFirstWildReel, kLastWildReel);
        const size_t at = reel(random);
        const size_t where = std::uniform_int_distribution<size_t>(0, board[at].size() - 1)(random);
        if (holdsTicket(at)) {
            records.append(spinRecord(machine, board, bet));
            return records;
        }
        board[at][where] = kWild;
    }
    Board marks;
    for (const auto& column : board) marks.emplace_back(column.size(), 0);
    Board grown = board;
    for (size_t reel = kFirstWildReel; reel <= kLastWildReel; ++reel) {
        if (holdsTicket(reel)) continue;
        bool wild = false;
        for (size_t row = 0; row < board[reel].size(); ++row) {
            if (board[reel][row] != kWild) continue;
            marks[reel][row] = 1;
            wild = true;
        }
        if (wild) grown[reel].assign(board[reel].size(), kWild);
    }
    // The first record lands the reels; what it wins is read on the last.
    Json::Value first = spinRecord(machine, board, bet);
    first["combinations"] = Json::Value(Json::arrayValue);
    first["win"] = 0;
    first["total_win"] = 0;
    first["wild_matrix"] = gridOf(marks);
    records.append(first);
    records.append(spinRecord(machine, grown, bet));
    return records;
}

}  // namespace

Machine zeus() {
    Machine m = plain(kZeusIdentity, "Zeus");
    m.lobby.champion = true;
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    m.records = zeusRecords;
    m.ticketSparesWilds = true;
    // The wilds, and the reels they fill, make many more lines: each pays less.
    m.threeBase = 4;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
