#pragma once
// One advert banner of the lobby and the store product it offers.
#include <string>

class ADInfo {
public:
    std::string payID;
    std::string imgUrl;
    std::string imgName;
};
