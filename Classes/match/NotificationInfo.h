#pragma once
// What one last-win answer carries: the winner, the win and its id, which only grows. Plain value.
#include "match/ParticipantInfo.h"
#include "match/WinInfo.h"

class NotificationInfo {
public:
    bool isExist = false;
    ParticipantInfo playerInfo;
    int lastWinId = 0;
    WinInfo lastWin;
};
