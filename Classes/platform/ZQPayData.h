#pragma once
// The payload of "PAYMENT" after a verified store purchase: what the purchase added. Observers that
// keep one retain it.
#include "base/Ref.h"

class ZQPayData : public eng::Ref {
public:
    // All fields zero, in the current release pool.
    static ZQPayData* create();

    int coinsAdded = 0;
    int gemsAdded = 0;
    int ticketsAdded = 0;

private:
    ZQPayData() = default;
};
