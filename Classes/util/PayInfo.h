#pragma once
// One store offer. `price` is the price text the player sees; it is also the
// key under which a bought offer is remembered.
#include <string>

class PayInfo {
public:
    std::string payID;
    int ticket = 0;
    int gems = 0;
    int coins = 0;
    int bonus = 0;
    std::string price;
    bool isDefault = false;
    float money = 0.0f;
};
