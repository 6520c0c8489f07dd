#pragma once
// The player's result in one finished tournament of a machine. A new record holds a sample result,
// so a result dialog made without an answer still has something to show.
#include <cstdint>
#include <string>

namespace Json {
class Value;
}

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

    // The answer's "rank" object as a result of machine `gameId`; what is missing or of another type
    // reads as 0 or empty, and so does a "rank" that is no object. Both result requests read it here.
    static LastRank read(const Json::Value& answer, int gameId);
};
