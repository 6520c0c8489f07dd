#pragma once
// The tournament leaderboards as the tournament server sends them: which board a request reads, one
// row, one decoded board and why a board was refused. Plain values, copied by value.
#include <cstdint>
#include <string>
#include <vector>

// Which leaderboard a MatchAPI reads.
enum MatchInfoMod { CurrentGlobal = 0, LastGlobal = 1, CurrentSatellite = 2, LastSatellite = 3 };

class MatchPlayerInfo {
public:
    int mod = CurrentGlobal;
    std::string playerId;
    std::string playerName;
    // The address of the player's picture.
    std::string avatarId;
    std::int64_t totalWinnings = 0;
    // The row's 1-based place in the answer's list.
    int rank = 0;
    // The share of the jackpot, in rows of the running global board only.
    float prizeRate = 0;
    // The prize in coins, in rows of the other three boards.
    std::int64_t prize = 0;
};

class MatchInfo {
public:
    std::vector<MatchPlayerInfo> ranking;
    int gameId = 0;
    std::int64_t jackpot = 0;
    bool ended = false;
    bool rewarded = false;
    int tournamentId = 0;
    // Server seconds, for a tournament that has not ended.
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::int64_t serverTime = 0;
    // The period as the server words it, for an ended tournament.
    std::string startTimeText;
    std::string endTimeText;

    // Empties the board; the machine, the tournament and the rewarded flag stay.
    void clear() {
        ranking.clear();
        ended = false;
        jackpot = 0;
        startTime = 0;
        endTime = 0;
        serverTime = 0;
        startTimeText.clear();
        endTimeText.clear();
    }
};

// Why the server refused a board, as it said it.
class MatchFailInfo {
public:
    int code = 0;
    std::string msg;
};

// The player's own place in the running global board.
class GlobalRank {
public:
    int tournamentId = 0;
    std::string playerId;
    std::string playerName;
    std::string avatarId;
    std::int64_t totalWinnings = 0;
    int rank = 0;
    std::int64_t prize = 0;
};

// The player's own place in the running satellite board.
class SatelliteRank {
public:
    int tournamentId = 0;
    std::string playerId;
    std::string playerName;
    std::string avatarId;
    std::int64_t totalWinnings = 0;
    int rank = 0;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    bool active = false;
    std::int64_t prize = 0;
    int gameId = 0;
};
