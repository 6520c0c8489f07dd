// Cowboy's row of the demo machines: five reels of three rows on 30 lines, the symbols 1 to 9, the
// wild 10 and the event's ticket, and no scatter. Its spins cascade (DemoCascade); a cascade that
// lights badge 3 of the ladder or one beyond wins the free spins of the last badge it lights.
#include <random>

#include "DemoCascade.h"
#include "DemoMachines.h"
#include "classic_slots/cowboy/CowboyIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 10;
constexpr int kTicket = 100;
// The free spins of badges 3 to 7; step k of a cascade lights badge k, the last one past the eighth.
constexpr int kBadgeFreeSpins[] = {7, 10, 15, 25, 40};
constexpr int kFirstFreeBadge = 3;
constexpr int kLastBadge = 7;
// A cell's chance of the wild.
constexpr double kWildChance = 1.0 / 15;

Board drawCowboy(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row) {
            board[reel].push_back(std::bernoulli_distribution(kWildChance)(random)
                                      ? kWild
                                      : std::uniform_int_distribution<int>(1, 9)(random));
        }
    }
    return board;
}

// No cell wins free spins on the board: the ladder does.
Board noCells(const Machine&, const Board&) {
    return {};
}

Json::Value cowboyRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records = cascadeRecords(machine, drawn, bet, random);
    const int steps = static_cast<int>(records.size()) - 1;
    const int badge = steps < 1 ? -1 : (steps - 1 < kLastBadge ? steps - 1 : kLastBadge);
    if (badge >= kFirstFreeBadge) {
        Json::Value& last = records[records.size() - 1];
        // Marks no cell: the free spins come from the ladder.
        Board none(drawn.size());
        for (size_t reel = 0; reel < drawn.size(); ++reel) none[reel].assign(drawn[reel].size(), 0);
        last["scatter_choose"] = gridOf(none);
        last["win_free_count"] = kBadgeFreeSpins[badge - kFirstFreeBadge];
    }
    return records;
}

int ladderFreeSpins(const Json::Value& record) {
    return record["win_free_count"].asInt();
}

}  // namespace

Machine cowboy() {
    Machine m = plain(kCowboyIdentity, "Cowboy");
    // Open to a new player.
    m.lobby.level = 0;
    m.symbols.push_back(kWild);
    m.wild = kWild;
    m.ticket = kTicket;
    // Cascades pay every record of a spin: each line pays less.
    m.threeBase = 6;
    m.threeStep = 2;
    m.draw = drawCowboy;
    m.records = cowboyRecords;
    m.freeSpinCells = noCells;
    m.freeSpinsWon = ladderFreeSpins;
    m.moreFreeSpinsWon = ladderFreeSpins;
    return m;
}

}  // namespace demo
