/*
 * Plain value record without methods; its fields start out as zero, false or empty.
 */
#pragma once
// Another player's public profile.
#include <cstdint>
#include <string>

class PlayerInfo {
public:
    std::string playerId;
    std::int64_t credit = 0;
    int level = 0;
    int like = 0;
    std::string avatar;
    std::string name;
    bool online = false;
    bool isFriend = false;
    int bingoPlace = 0;
};
