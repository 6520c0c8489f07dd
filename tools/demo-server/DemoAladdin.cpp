// Aladdin's row of the demo machines: five reels of four rows on 50 lines of its own, the ordinary
// symbols 1 to 10, the lord 11, the wild 12 and the lamp 13, the scatter. Now and then reel 0 lands
// all lords: the spin then holds 2 to 4 records, each later one keeping reel 0 and the lords, wilds
// and tickets of reels 1 to 4 from the one before and drawing the rest anew; only the last one
// wins. Three lamps or more win 5, 10 or 15 free spins (more free spins alike in free spins), and the
// answer lists the counts the lamps of the pick reveal, [5, 10, 15] in a shuffled order.
#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/aladdin/AladdinIdentity.h"

namespace demo {

namespace {

constexpr int kLord = 11;
constexpr int kWild = 12;
constexpr int kLamp = 13;
constexpr int kTicket = 100;
constexpr int kLines = 50;
// A cell's chance of a lamp: about one spin in thirty wins free spins.
constexpr double kLampChance = 1.0 / 30;
// One spin in eight lands the lords of reel 0, and with them the respins.
constexpr double kLordsChance = 1.0 / 8;
constexpr int kFewestRecords = 2;
constexpr int kMostRecords = 4;
const int kFreeSpinCounts[] = {5, 10, 15};

// Any symbol but the lamp on a cell, the lamp seldom.
int drawCell(const Machine& machine, std::mt19937& random) {
    std::vector<int> plain;
    for (int s : machine.symbols) {
        if (s != kLamp) plain.push_back(s);
    }
    if (std::bernoulli_distribution(kLampChance)(random)) return kLamp;
    return plain[std::uniform_int_distribution<size_t>(0, plain.size() - 1)(random)];
}

Board drawAladdin(const Machine& machine, std::mt19937& random) {
    Board board(machine.reelRows.size());
    for (size_t reel = 0; reel < board.size(); ++reel) {
        for (int row = 0; row < machine.rowsOf(reel); ++row) board[reel].push_back(drawCell(machine, random));
    }
    if (std::bernoulli_distribution(kLordsChance)(random)) std::fill(board[0].begin(), board[0].end(), kLord);
    return board;
}

bool lordsOnReelZero(const Board& board) {
    return !board.empty() && std::all_of(board[0].begin(), board[0].end(), [](int s) { return s == kLord; });
}

Json::Value aladdinRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    // A ticket on reel 0 breaks the lords: a plain spin.
    if (!lordsOnReelZero(drawn)) return records;
    const int count = std::uniform_int_distribution<int>(kFewestRecords, kMostRecords)(random);
    Board board = drawn;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            for (size_t reel = 1; reel < board.size(); ++reel) {
                for (int& cell : board[reel]) {
                    if (cell != kLord && cell != kWild && cell != kTicket) cell = drawCell(machine, random);
                }
            }
        }
        Json::Value record = spinRecord(machine, board, bet);
        if (k + 1 < count) {
            record["win"] = 0;
            record["total_win"] = 0;
            record["combinations"] = Json::Value(Json::arrayValue);
        }
        records.append(record);
    }
    return records;
}

// One of the three counts, read from the board that won them.
int freeSpinsOf(const Json::Value& record) {
    int sum = 0;
    for (const Json::Value& column : record["matrix"]) {
        for (const Json::Value& cell : column) sum += cell.asInt();
    }
    return kFreeSpinCounts[static_cast<size_t>(sum) % std::size(kFreeSpinCounts)];
}

void pickCounts(const Machine&, const Json::Value& record, Json::Value& result, std::mt19937& random) {
    if (record["win_free_count"].asInt() <= 0) return;
    std::vector<int> counts(std::begin(kFreeSpinCounts), std::end(kFreeSpinCounts));
    std::shuffle(counts.begin(), counts.end(), random);
    Json::Value& list = result["scatter_free_spins"] = Json::Value(Json::arrayValue);
    for (int c : counts) list.append(c);
}

}  // namespace

Machine aladdin() {
    Machine m;
    identify(m, kAladdinIdentity, "Aladdin");
    // Opened at level 2, as the lobby listed it before it had rules of its own.
    m.lobby.level = 2;
    m.reelRows = uniformRows(5, 4);
    m.lines = payLines(m.reelRows, kLines);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kLord);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kLamp);
    m.wild = kWild;
    m.scatter = kLamp;
    m.ticket = kTicket;  // the ticket-collection event's, as on Africa
    m.draw = drawAladdin;
    m.records = aladdinRecords;
    m.freeSpinsWon = freeSpinsOf;
    m.moreFreeSpinsWon = freeSpinsOf;
    m.answerMembers = pickCounts;
    // Fifty lines over four rows with a wild: each line pays less.
    m.threeBase = 3;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
