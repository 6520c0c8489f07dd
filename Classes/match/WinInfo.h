#pragma once
// A win the game-API server announces ("last_win"). Plain value.
#include <cstdint>
#include <string>

class WinInfo {
public:
    bool isExist = false;
    std::string uid;
    std::int64_t win = 0;
    int bet = 0;
};
