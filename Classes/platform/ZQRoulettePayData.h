#pragma once
// The payload of "ROULETTE_PAYMENT" after a verified prize-wheel purchase: the coins the paid wheel
// awards and the segment it stops on. Observers that keep one retain it.
#include <cstdint>

#include "base/Ref.h"

class ZQRoulettePayData : public eng::Ref {
public:
    // All fields zero, in the current release pool.
    static ZQRoulettePayData* create();

    std::int64_t reward = 0;
    int stopIndex = 0;

private:
    ZQRoulettePayData() = default;
};
