#pragma once
// Another player's win in a machine, as the tournament server's latest notice tells it.
#include <cstdint>
#include <string>

class WinInfoNotification {
public:
    std::string userId;
    std::string playerName;
    // The address of the winner's picture, as sent.
    std::string avatarId;
    std::int64_t winning = 0;
    int notificationId = 0;
    int gameId = 0;
};
