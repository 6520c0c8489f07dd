#pragma once
// Free spins on the demo's machines with a scatter: three or more scatters on a board win ten free
// spins (or as many as the machine's row says), played at the bet that won them and costing nothing; in free spins three more win five
// more. Each free spin's record counts down "free_count" and sums the free spins' wins in
// "total_win"; the last one's answer carries the board that won them as "history" and, when the
// total reached a big win, "total_win_type".
#include <json/json.h>

#include <cstdint>

#include "DemoMachines.h"

namespace demo {

constexpr int kFreeSpinsWon = 10;
constexpr int kMoreFreeSpinsWon = 5;
constexpr int kScattersForFreeSpins = 3;

// A player's free spins on one machine.
struct FreeSpins {
    int left = 0;
    std::int64_t total = 0;  // the free spins' wins so far
    int bet = 0;             // per line, the bet they were won at
    Json::Value trigger;     // the record that won them
    bool running() const { return left > 0; }
};

// The bet per line the next spin plays at: the free spins' own while they run, else the one asked.
int freeSpinBet(const FreeSpins& state, int asked);

// After a spin's record is drawn (a free one when `state` is running): updates the free spins from
// its scatters and writes their members into the record ("free_count", "win_free_count",
// "scatter_choose", a free spin's "total_win"). Gives the answer's members: "win_free",
// "win_more_free", and on the last free spin "history" and, for a big total, "total_win_type".
// `totalBet` is the bet per line times the lines. A machine without a scatter never wins any.
Json::Value settleFreeSpins(const Machine& machine, FreeSpins& state, Json::Value& record, int bet,
                            std::int64_t totalBet);

}  // namespace demo
