#pragma once
// The winner of a machine's last tournament.
#include <string>

class Champion {
public:
    std::string playerId;
    std::string avatarId;
    std::string playerName;
    int gameId = 0;
    int tournamentId = 0;
};
