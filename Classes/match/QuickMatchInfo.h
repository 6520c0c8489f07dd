#pragma once
// One row of a quick-match ranking list: a leader (with its prize) or a row around the player (with
// its place). Rows decoded from an answer exist; the rows a list starts with do not.
#include <cstdint>
#include <string>

#include "match/ParticipantInfo.h"

class QuickMatchInfo {
public:
    bool isExist = false;
    // The prize of a leader row; 0 in range rows.
    std::int64_t bonus = 0;
    // What the player has won in the match so far.
    std::int64_t win = 0;
    std::string uid;
    // The place, in range rows; 0 in leader rows.
    int rank = 0;
    ParticipantInfo playerInfo;
};
