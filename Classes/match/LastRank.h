#pragma once
// The player's result in one finished tournament of a machine. A new record holds a sample result,
// so a result dialog made without an answer still has something to show.
#include <cstdint>
#include <string>

class LastRank {
public:
    int tournamentId = 1;
    std::string playerId = "1000013";
    std::string playerName = "Guest10086";
    std::string avatarId;
    std::int64_t totalWinnings = 1000000;
    int rank = 1;
    std::int64_t prize = 10000000;
    // The tournament's period as the server words it.
    std::string startTime = "JAN 4";
    std::string endTime = "JAN 6";
    int gameId = 1;
};
