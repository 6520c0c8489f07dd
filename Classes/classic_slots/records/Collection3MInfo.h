#pragma once
// The mini, major and mega pools of a machine that collects towards three prizes.
#include <cstdint>

class Collection3MInfo {
public:
    bool winMini = false;
    bool winMajor = false;
    bool winMega = false;
    int miniCount = 0;
    int majorCount = 0;
    int megaCount = 0;
    int miniMax = 0;
    int majorMax = 0;
    int megaMax = 0;
    std::int64_t miniPool = 0;
    std::int64_t majorPool = 0;
    std::int64_t megaPool = 0;
};
