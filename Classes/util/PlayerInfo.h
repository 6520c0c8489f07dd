#pragma once
// A player's profile: another player's, or the lobby's own player as the profile dialog shows it.
// The scripts see every field but the ticket count.
#include <cstdint>
#include <string>

class PlayerInfo {
public:
    std::string playerId;
    std::int64_t credit = 0;
    std::int64_t tickets = 0;
    int level = 0;
    int like = 0;
    std::string avatar;
    std::string name;
    bool online = false;
    bool isFriend = false;
    int bingoPlace = 0;
};
