#pragma once
// The cascade machines' spins (Cowboy, Maya): while a board wins, its record marks the winning cells
// in "choose" with 1, those cells go, the symbols above fall into their places and new ones fill the
// reels from the top, and the next record shows the board that leaves; at most kMaxRecords records.
// Each record's "win" and "total_win" is what the spin has won up to it.
#include <json/json.h>

#include <random>

#include "DemoMachines.h"

namespace demo {

constexpr int kMaxCascadeRecords = 11;

Json::Value cascadeRecords(const Machine& machine, const Board& drawn, int bet, std::mt19937& random);

}  // namespace demo
