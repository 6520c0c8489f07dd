#pragma once
// The state of play a machine scene keeps apart from its nodes: the bet, the spin mode, the records
// of the last spin taken and of the history, the free spins left and the win. The scene and its
// parts change it; the panels and the tests read it through BasicSlotsScene::spinState().
#include <cstdint>
#include <vector>

#include "classic_slots/records/SpinData.h"

// The spin mode (the machines also use 4, without a name, while free spins end).
enum Status { StatusNormal = 1, StatusFreeSpin = 2, StatusAutoSpin = 3 };

struct SpinState {
    // The bet per line.
    int bet = 0;
    int status = StatusNormal;
    // The records the last answer taken holds: the reels land on the first, the result is the last's.
    std::vector<SpinData> records;
    // The history records that answer carried.
    std::vector<SpinData> history;
    // The answer won free spins, or more free spins during free spins.
    bool winFree = false;
    bool winMoreFree = false;
    int freeSpinsLeft = 0;
    // The answer holds one record, so the stop button may land the reels at once.
    bool quickStop = false;
    // The win the bottom bar shows.
    std::int64_t win = 0;
};
