#pragma once
// One line of a script machine's pay table: the symbol, how many of it, the payout and its kind
// (an ElementType). Only scripts fill and read it.
class SlotsPayInfo {
public:
    int number = 0;
    int payNumber = 0;
    int pay = 0;
    unsigned type = 0;
};
