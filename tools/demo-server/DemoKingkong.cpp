// Kingkong's row of the demo machines: six reels of 2, 3, 4, 5, 6 and 6 rows on 100 lines (in free
// spins the mirrored board of 6, 6, 5, 4, 3 and 2 rows, drawn through the player's state), the
// ordinary symbols 1 to 10, the wild 11, the scatter 12 and the surprise 13. Now and then a reel
// lands all wild and the record's "wild_matrix" marks it; now and then surprise symbols cover a
// reel of the first record and the last record reveals them, at times as a reel all wild.
#include <memory>
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/kingkong/KingkongIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 11;
constexpr int kScatter = 12;
constexpr int kSurprise = 13;
constexpr int kLines = 100;
const std::vector<int> kNormalRows = {2, 3, 4, 5, 6, 6};
const std::vector<int> kFreeRows = {6, 6, 5, 4, 3, 2};
// A cell's chance of the scatter and of the wild; a spin's chance of a reel all wild and of a
// surprise, and a surprise reel's chance of turning all wild.
constexpr double kScatterChance = 1.0 / 45;
constexpr double kWildChance = 1.0 / 30;
constexpr double kWildReelChance = 0.08;
constexpr double kSurpriseChance = 0.15;
constexpr double kSurpriseWildChance = 0.3;

Board drawCells(const std::vector<int>& rows, std::mt19937& random) {
    std::uniform_int_distribution<int> plain(1, 10);
    std::bernoulli_distribution wild(kWildChance);
    std::bernoulli_distribution scatter(kScatterChance);
    Board board(rows.size());
    for (size_t reel = 0; reel < rows.size(); ++reel) {
        for (int row = 0; row < rows[reel]; ++row)
            board[reel].push_back(scatter(random) ? kScatter : wild(random) ? kWild : plain(random));
    }
    if (std::bernoulli_distribution(kWildReelChance)(random)) {
        const size_t reel = std::uniform_int_distribution<size_t>(1, rows.size() - 1)(random);
        board[reel].assign(board[reel].size(), kWild);
    }
    return board;
}

Board drawKingkong(const Machine& machine, std::mt19937& random) { return drawCells(machine.reelRows, random); }

// Free spins play on the free board.
class FreeBoard : public MachineState {
public:
    void drawn(const Machine&, Board& board, bool freeSpin) override {
        if (freeSpin) board = drawCells(kFreeRows, m_random);
    }

private:
    std::mt19937 m_random{17};
};

std::unique_ptr<MachineState> freeBoard() { return std::make_unique<FreeBoard>(); }

// 1 on each reel all wild.
Json::Value wildMatrix(const Board& board) {
    Board marks = board;
    for (auto& column : marks) {
        bool all = true;
        for (int cell : column) all = all && cell == kWild;
        column.assign(column.size(), all ? 1 : 0);
    }
    return gridOf(marks);
}

// The machine of the board's shape: its free board has lines of its own.
const Machine& onBoard(const Machine& machine, const Board& board) {
    static const Machine free = [&machine] {
        Machine m = machine;
        m.reelRows = kFreeRows;
        m.lines = payLines(kFreeRows, kLines);
        return m;
    }();
    return !board.empty() && board[0].size() == static_cast<size_t>(kFreeRows[0]) ? free : machine;
}

Json::Value kingkongRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    const Machine& shape = onBoard(machine, drawn);
    Json::Value records(Json::arrayValue);
    if (!std::bernoulli_distribution(kSurpriseChance)(random)) {
        Json::Value record = spinRecord(shape, drawn, bet);
        record["wild_matrix"] = wildMatrix(drawn);
        records.append(record);
        return records;
    }
    // Surprise symbols cover one reel of the first record; the last reveals them.
    const size_t reel = std::uniform_int_distribution<size_t>(0, drawn.size() - 1)(random);
    Board first = drawn;
    first[reel].assign(first[reel].size(), kSurprise);
    Board last = drawn;
    if (std::bernoulli_distribution(kSurpriseWildChance)(random)) last[reel].assign(last[reel].size(), kWild);
    Json::Value covered = spinRecord(shape, first, bet);
    covered["wild_matrix"] = wildMatrix(first);
    covered["win"] = 0;
    covered["total_win"] = 0;
    covered["combinations"] = Json::Value(Json::arrayValue);
    records.append(covered);
    Json::Value revealed = spinRecord(shape, last, bet);
    revealed["wild_matrix"] = wildMatrix(last);
    records.append(revealed);
    return records;
}

}  // namespace

Machine kingkong() {
    Machine m;
    identify(m, kKingkongIdentity, "King Kong");
    // Open to a new player.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.reelRows = kNormalRows;
    m.lines = payLines(m.reelRows, kLines);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.draw = drawKingkong;
    m.records = kingkongRecords;
    m.newState = freeBoard;
    // A hundred lines over six reels pay often: each pays little.
    m.threeBase = 1;
    m.threeStep = 0;
    return m;
}

}  // namespace demo
