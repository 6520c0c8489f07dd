#pragma once
// One symbol's entry of a pay table: what it pays for 1, 2, 3 ... of a kind, or a text of its own.
#include <string>
#include <vector>

class PayTableInfo {
public:
    int symbol = 0;
    std::vector<int> pays;
    float fontSize = 0;
    std::string specialText;
    bool isSpecial = false;
};
