// Pirate's row of the demo machines: three reels of four rows and three of seven on 100 lines, the
// ordinary symbols 1 to 12, the woman 13-14-15 and the man 16-17-18 standing in three consecutive
// rows of reels 3 to 5, the wild 19 and the scatter 20. Now and then a wild move: the first record
// shows reel n (0 to 2) all wild, its "wild_matrix" column all 1, and the second reel n + 3 all
// wild, which holds the wins.
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/pirate/PirateIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 19;
constexpr int kScatter = 20;
constexpr int kLines = 100;
constexpr int kShortReels = 3;
// A cell's chance of the scatter and of the wild, a long reel's chance of a figure, and a spin's
// chance of a wild move.
constexpr double kScatterChance = 1.0 / 45;
constexpr double kWildChance = 1.0 / 30;
constexpr double kFigureChance = 0.25;
constexpr double kMoveChance = 0.1;

Board drawPirate(const Machine& machine, std::mt19937& random) {
    std::uniform_int_distribution<int> plain(1, 12);
    std::bernoulli_distribution wild(kWildChance);
    std::bernoulli_distribution scatter(kScatterChance);
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row)
            board[reel].push_back(scatter(random) ? kScatter : wild(random) ? kWild : plain(random));
        if (reel < kShortReels || !std::bernoulli_distribution(kFigureChance)(random)) continue;
        // The woman or the man, top to bottom in three rows of the window.
        const int top = std::bernoulli_distribution(0.5)(random) ? 13 : 16;
        const int row = std::uniform_int_distribution<int>(0, machine.rowsOf(reel) - 3)(random);
        for (int i = 0; i < 3; ++i) board[reel][static_cast<size_t>(row) + static_cast<size_t>(i)] = top + i;
    }
    return board;
}

Json::Value pirateRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    if (!std::bernoulli_distribution(kMoveChance)(random)) return records;
    const size_t from = std::uniform_int_distribution<size_t>(0, kShortReels - 1)(random);
    Board before = drawn;
    before[from].assign(before[from].size(), kWild);
    Board after = before;
    after[from + kShortReels].assign(after[from + kShortReels].size(), kWild);
    Json::Value first = spinRecord(machine, before, bet);
    Board marks(before.size());
    for (size_t reel = 0; reel < before.size(); ++reel) marks[reel].assign(before[reel].size(), reel == from ? 1 : 0);
    first["wild_matrix"] = gridOf(marks);
    first["win"] = 0;
    first["total_win"] = 0;
    first["combinations"] = Json::Value(Json::arrayValue);
    records.append(first);
    records.append(spinRecord(machine, after, bet));
    return records;
}

}  // namespace

Machine pirate() {
    Machine m;
    identify(m, kPirateIdentity, "Pirate");
    // Open to a new player.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.reelRows = {4, 4, 4, 7, 7, 7};
    m.lines = payLines(m.reelRows, kLines);
    for (int s = 1; s <= 12; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    // The figures' cells pay nothing on a line.
    m.highestPaying = 12;
    m.draw = drawPirate;
    m.records = pirateRecords;
    m.threeBase = 1;
    m.threeStep = 0;
    return m;
}

}  // namespace demo
