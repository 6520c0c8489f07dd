#pragma once
// The picture of one symbol id on the reels. A higher priority draws the
// symbol's cell over its neighbours.
#include <string>

class WheelImageData {
public:
    WheelImageData() = default;
    explicit WheelImageData(const std::string& imgName, int priority = 0);

    std::string imgName;
    int priority = 0;
};
