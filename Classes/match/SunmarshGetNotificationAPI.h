#pragma once
// The latest win any player made, from the game-API server, and when to ask again. Decoded only
// for an "ok" answer; the winner or the win that is no object reads as an empty record.
#include "base/Create.h"
#include "match/NotificationInfo.h"
#include "network/BaseNetworkRequest.h"

class SunmarshGetNotificationAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static SunmarshGetNotificationAPI* createTBX(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    NotificationInfo getNotification() const { return m_info; }
    // "cd_time", -1 when the answer had none.
    int getCDTime() const { return m_cdTime; }

protected:
    friend class eng::Creation;
    SunmarshGetNotificationAPI() = default;

private:
    NotificationInfo m_info;
    int m_cdTime = -1;
};
