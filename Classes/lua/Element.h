#pragma once
// One pay-table entry of a script machine: the symbol, what it pays for each count and its kind.
// Only scripts fill and read it.
#include <vector>

enum ElementType { ElementNormal = 0, ElementWild = 1, ElementScatter = 2 };

class Element {
public:
    int number = 0;
    std::vector<int> payout;
    // An ElementType.
    unsigned type = ElementNormal;
};
