// China's row of the demo machines: six reels of 3, 4, 4, 4, 4 and 3 rows on 60 lines, the ordinary
// symbols 1 to 10, the wild 11 and the scatter 12. Now and then the giant symbol covers reels 1 to
// 4: a 4 x 4 picture whose tile on reel i and picture row q is 30 + (i - 1) + 4 q, whole on the
// board or cut by its top or bottom edge. Its tiles win as wilds; the answer shows the tiles.
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/china/ChinaIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 11;
constexpr int kScatter = 12;
constexpr int kFirstTile = 30;
constexpr int kLastTile = 45;
constexpr size_t kBlockFirstReel = 1;
constexpr int kBlockSide = 4;
// A cell's chance of the scatter, and of the wild: about one board in sixty wins free spins.
constexpr double kScatterChance = 1.0 / 40;
constexpr double kWildChance = 1.0 / 25;
// One spin in five shows the block, half of those whole.
constexpr double kBlockChance = 0.2;
constexpr double kWholeChance = 0.5;

Board drawChina(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    // On 22 cells the wild and the scatter stand apart: alike likely with the others, free spins
    // would win more free spins than they use up.
    std::vector<int> plain;
    for (int s : machine.symbols) {
        if (s != kWild && s != kScatter) plain.push_back(s);
    }
    std::uniform_int_distribution<size_t> pick(0, plain.size() - 1);
    std::bernoulli_distribution wild(kWildChance);
    std::bernoulli_distribution scatter(kScatterChance);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row) {
            const int drawn = scatter(random) ? kScatter : wild(random) ? kWild : plain[pick(random)];
            board[reel].push_back(drawn);
        }
    }
    if (!std::bernoulli_distribution(kBlockChance)(random)) return board;
    // The picture's top row on board row `shift`: 0 whole, else 1 to 3 rows below or above the top.
    int shift = 0;
    if (!std::bernoulli_distribution(kWholeChance)(random)) {
        shift = std::uniform_int_distribution<int>(1, kBlockSide - 1)(random);
        if (std::bernoulli_distribution(0.5)(random)) shift = -shift;
    }
    for (int i = 0; i < kBlockSide; ++i) {
        const size_t reel = kBlockFirstReel + static_cast<size_t>(i);
        for (int q = 0; q < kBlockSide; ++q) {
            const int row = q + shift;
            if (reel < board.size() && row >= 0 && row < machine.rowsOf(reel))
                board[reel][static_cast<size_t>(row)] = kFirstTile + i + kBlockSide * q;
        }
    }
    return board;
}

// The wins are read with every tile as the wild; the record shows the tiles.
Json::Value chinaRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937&) {
    Board wilds = drawn;
    for (auto& column : wilds) {
        for (int& cell : column) {
            if (cell >= kFirstTile && cell <= kLastTile) cell = kWild;
        }
    }
    Json::Value record = spinRecord(machine, wilds, bet);
    record["matrix"] = gridOf(drawn);
    Json::Value records(Json::arrayValue);
    records.append(record);
    return records;
}

}  // namespace

Machine china() {
    Machine m;
    identify(m, kChinaIdentity, "China");
    // Open to a new player.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.reelRows = {3, 4, 4, 4, 4, 3};
    m.lines = payLines(m.reelRows, 60);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    m.draw = drawChina;
    m.records = chinaRecords;
    // Sixty lines, six reels and a block of wilds make many more wins: each pays less.
    m.threeBase = 2;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
