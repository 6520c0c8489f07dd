// The ways wins of the demo's machines paid on every way across their reels (Christmas's).
#include <algorithm>
#include <cstdint>
#include <set>

#include "DemoMachines.h"

namespace demo {

// Pays each symbol by ways: the matching cells of each reel, counted from the left until a reel
// has none, are multiplied together. With 2, 1, 3 and 0 matches on the first four reels, the run
// is three reels long and has 2 * 1 * 3 = 6 ways, so the win is the pay for three times 6 times
// the bet.
Json::Value waysRecord(const Machine& machine, const Board& board, int bet) {
    // spinRecord gets a copy without pay lines, because the wins and the combinations are written
    // here instead.
    Machine unlined = machine;
    unlined.lines.clear();
    Json::Value record = spinRecord(unlined, board, bet);
    Board chosen(board.size());
    for (size_t reel = 0; reel < board.size(); ++reel) chosen[reel].assign(board[reel].size(), 0);
    // A set, so that a symbol listed twice by the machine is paid once.
    const std::set<int> symbols(machine.symbols.begin(), machine.symbols.end());
    std::int64_t win = 0;
    Json::Value& combinations = record["combinations"] = Json::Value(Json::arrayValue);
    for (const int symbol : symbols) {
        if (linePay(machine, symbol, 3) <= 0) continue;
        // A wild of 0 means the machine has none, so a cell of 0 is not taken for one.
        const auto counts = [&](int cell) { return cell == symbol || (machine.wild != 0 && cell == machine.wild); };
        std::int64_t ways = 1;
        size_t reels = 0;
        while (reels < board.size()) {
            const auto& column = board[reels];
            const std::int64_t here = std::count_if(column.begin(), column.end(), counts);
            if (here == 0) break;
            ways *= here;
            ++reels;
        }
        const std::int64_t pay = linePay(machine, symbol, static_cast<int>(reels)) * ways * bet;
        if (pay <= 0) continue;
        Json::Value c;
        c["win"] = Json::Int64(pay);
        c["element"] = symbol;
        c["lineIndex"] = static_cast<int>(combinations.size()) + 1;
        for (size_t reel = 0; reel < board.size(); ++reel) {
            int first = -1;
            for (size_t row = 0; row < board[reel].size() && reel < reels; ++row) {
                if (!counts(board[reel][row])) continue;
                chosen[reel][row] = 1;
                if (first < 0) first = static_cast<int>(row);
            }
            // A reel beyond the run still gets an entry, row 0 with lineChoose 0, which keeps both
            // lists as long as the board.
            c["winLine"].append(std::max(first, 0));
            c["lineChoose"].append(reel < reels ? 1 : 0);
        }
        combinations.append(c);
        win += pay;
    }
    record["choose"] = gridOf(chosen);
    record["win"] = Json::Int64(win);
    record["total_win"] = Json::Int64(win);
    return record;
}

}  // namespace demo
