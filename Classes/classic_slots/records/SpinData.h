#pragma once
// One spin record of a spin or history answer. Grids hold one list per reel
// from the left, each with that reel's cells from the top row down; reels of
// one machine may differ in height.
#include <cstdint>
#include <vector>

#include "classic_slots/records/Combination.h"

class SpinData {
public:
    // Coins, so 64 bits; the reader keeps them within what a script reads exactly (2^53).
    std::int64_t win = 0;
    std::int64_t totalWin = 0;
    std::vector<std::vector<int> > matrix;
    // Filled only by scripts.
    std::vector<std::vector<int> > realMatrix;
    std::vector<Combination> combinations;
    std::vector<std::vector<int> > choose;
    std::vector<std::vector<int> > scatterMatrix;
    std::vector<std::vector<int> > scatterChoose;
    bool isWinScatter = false;
    // Filled only by scripts.
    int scatterBuff = 0;
    std::vector<std::vector<int> > wildMatrix;
    std::vector<std::vector<int> > specialMatrix;
    std::vector<std::vector<int> > collectionMatrix;
    int collectionCount = 0;
    int freeCount = 0;
    int winFreeCount = 0;
};
