#pragma once
// One pay-table entry of a script machine: the symbol, what it pays for each count and its kind.
// Only scripts fill and read it.
#include <vector>

#include "classic_slots/records/ElementType.h"

class Element {
public:
    int number = 0;
    std::vector<int> payout;
    // An ElementType.
    unsigned type = ElementNormal;
};
