#pragma once
// One free-coins advert of the lobby.
#include <string>

class FreeADInfo {
public:
    std::string freeType;
    std::string imgUrl;
    std::string imgName;
};
