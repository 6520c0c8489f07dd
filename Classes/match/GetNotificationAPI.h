#pragma once
// The latest win notice of a machine after the one shown last, from the tournament server, and when
// to ask again. Decoded only for an "ok" answer; a refusal leaves the notice and the interval as
// they were.
#include "base/Create.h"
#include "match/WinInfoNotification.h"
#include "network/BaseNetworkRequest.h"

class GetNotificationAPI : public BaseNetworkRequest {
public:
    // The interval when the answer names none, or none that could be waited for.
    static constexpr int kDefaultNext = 60;

    [[nodiscard]] static GetNotificationAPI* create(ZQHTTPRequestDelegate* delegate, int gameId, int lastId);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    WinInfoNotification getInfo() const { return m_info; }
    // Seconds until the next poll.
    int getNextTime() const { return m_next; }

protected:
    friend class eng::Creation;
    GetNotificationAPI() = default;

private:
    WinInfoNotification m_info;
    int m_next = kDefaultNext;
};
