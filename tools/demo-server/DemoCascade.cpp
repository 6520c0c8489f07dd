#include "DemoCascade.h"

#include <cstdint>
#include <vector>

namespace demo {

namespace {

constexpr double kSameSymbolChance = 0.5;

// The board once the marked cells have gone: each reel's other cells fallen to its bottom, in their
// order, and new symbols above them, each as likely as not the one that went from that reel, so that
// cascades run on now and then.
Board cascaded(const Machine& machine, const Board& board, const Board& gone, std::mt19937& random) {
    Board next(board.size());
    std::uniform_int_distribution<size_t> pick(0, machine.symbols.size() - 1);
    std::bernoulli_distribution again(kSameSymbolChance);
    for (size_t reel = 0; reel < board.size(); ++reel) {
        std::vector<int> kept;
        int went = 0;
        for (size_t row = 0; row < board[reel].size(); ++row) {
            if (gone[reel][row] != 1) {
                kept.push_back(board[reel][row]);
            } else {
                went = board[reel][row];
            }
        }
        for (size_t row = kept.size(); row < board[reel].size(); ++row)
            next[reel].push_back(went != 0 && again(random) ? went : machine.symbols[pick(random)]);
        next[reel].insert(next[reel].end(), kept.begin(), kept.end());
    }
    return next;
}

}  // namespace

Json::Value cascadeRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random) {
    Json::Value records(Json::arrayValue);
    Board board = drawn;
    std::int64_t won = 0;
    for (int k = 0; k < kMaxCascadeRecords; ++k) {
        Json::Value record = spinRecord(machine, board, bet);
        won += record["win"].asInt64();
        record["win"] = Json::Int64(won);
        record["total_win"] = Json::Int64(won);
        const bool last = record["combinations"].empty() || k + 1 == kMaxCascadeRecords;
        if (!last) {
            const Board gone = winningCells(record, board);
            record["choose"] = gridOf(gone);
            board = cascaded(machine, board, gone, random);
        }
        records.append(record);
        if (last) break;
    }
    return records;
}

}  // namespace demo
