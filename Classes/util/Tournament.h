#pragma once
// A machine's running tournament, as the lobby configuration and the
// tournament-info answer describe it. Times are server seconds.
#include <cstdint>

class Tournament {
public:
    int gameId = 0;
    int tournamentId = 0;
    std::int64_t jackPot = 0;
    std::int64_t endTime = 0;
    std::int64_t startTime = 0;
    std::int64_t tourServerTime = 0;
    bool rewarded = false;
    bool ended = false;
    // The local wall clock (Util::getCurrentTime, ms) when the answer carrying it was decoded, so
    // that the time spent since then counts; 0 when unknown. Not shown to the scripts.
    std::int64_t decodedAt = 0;
};
