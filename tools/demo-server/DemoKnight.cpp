// Knight's row of the demo machines and its held reels: in free spins a reel the wild lands on
// shows wilds only for the rest of the series, and each free spin's record lists the reels held on
// its board in "hold_columns" (numbered from 1, in the order they were first held).
#include <algorithm>
#include <memory>

#include "DemoMachines.h"
#include "classic_slots/knight/KnightIdentity.h"

namespace demo {

namespace {

// One player's held reels on Knight.
class HeldReels : public MachineState {
public:
    // The reels held before this spin show wilds only, and every other reel the wild lands on joins
    // them for the spins after this one.
    void drawn(const Machine& machine, Board& board, bool freeSpin) override {
        m_holding = freeSpin;
        m_shown.clear();
        if (!freeSpin) return;
        m_shown = m_held;
        for (int reel : m_shown) {
            if (reel >= 1 && static_cast<size_t>(reel) <= board.size()) {
                const auto index = static_cast<size_t>(reel - 1);
                board[index].assign(static_cast<size_t>(machine.rowsOf(index)), machine.wild);
            }
        }
        for (size_t reel = 0; reel < board.size(); ++reel) {
            const int number = static_cast<int>(reel) + 1;
            if (std::find(m_held.begin(), m_held.end(), number) != m_held.end()) continue;
            const std::vector<int>& column = board[reel];
            if (std::find(column.begin(), column.end(), machine.wild) != column.end())
                m_held.push_back(number);
        }
    }

    void settled(const Machine&, Json::Value& record, bool freeSpinsGoOn) override {
        if (m_holding) {
            Json::Value& list = record["hold_columns"] = Json::Value(Json::arrayValue);
            for (int reel : m_shown) list.append(reel);
        }
        if (!freeSpinsGoOn) m_held.clear();
    }

private:
    std::vector<int> m_held;   // the reels held for the rest of the series
    std::vector<int> m_shown;  // the reels held on this spin's board
    bool m_holding = false;
};

std::unique_ptr<MachineState> heldReels() {
    return std::make_unique<HeldReels>();
}

}  // namespace

Machine knight() {
    Machine m = plain(kKnightIdentity, "Knight");
    // Open to a new player, so the demo reaches its held reels.
    m.lobby.level = 4;
    m.symbols.push_back(10);
    m.wild = 9;
    m.scatter = 10;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    m.ticketSparesWilds = true;
    // The wild makes many more lines: each pays less.
    m.threeBase = 6;
    m.threeStep = 1;
    m.newState = heldReels;
    return m;
}

}  // namespace demo
