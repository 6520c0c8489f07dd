#pragma once
// One earn-free-coins provider of the login answer.
#include <string>

class EarnFreeInfo {
public:
    std::string freeID;
    // Percentage chance that the provider is initialised at a login.
    int rate = 0;
    int click = 0;
    int active = 0;
    bool needShowOfferWall = false;
};
