// Knight's row of the demo machines and its held reels.
#include <algorithm>

#include "DemoMachines.h"

namespace demo {

Machine knight() {
    Machine m = plain(6, "knight", "Knight");
    m.symbols.push_back(10);
    m.wild = 9;
    m.scatter = 10;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    // The wild makes many more lines: each pays less.
    m.threeBase = 6;
    m.threeStep = 1;
    m.holdsWildReels = true;
    return m;
}

std::vector<int> holdWildReels(const Machine& machine, Board& board, std::vector<int>& held) {
    const std::vector<int> shown = held;
    for (int reel : shown) {
        if (reel >= 1 && static_cast<size_t>(reel) <= board.size())
            board[static_cast<size_t>(reel - 1)].assign(static_cast<size_t>(machine.rows), machine.wild);
    }
    for (size_t reel = 0; reel < board.size(); ++reel) {
        const int number = static_cast<int>(reel) + 1;
        if (std::find(held.begin(), held.end(), number) != held.end()) continue;
        const std::vector<int>& column = board[reel];
        if (std::find(column.begin(), column.end(), machine.wild) != column.end()) held.push_back(number);
    }
    return shown;
}

}  // namespace demo
