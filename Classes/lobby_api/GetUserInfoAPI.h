#pragma once
// The player's balance, id and name: for the tournament dialog, and for the lobby after a bonus collect whose
// answer was lost. Decoded only for an "ok" answer.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class GetUserInfoAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static GetUserInfoAPI* create(ZQHTTPRequestDelegate* delegate);

    void decode() override;
    void decode(std::string body) override;

protected:
    friend class eng::Creation;
    GetUserInfoAPI() = default;

private:
    bool m_parsed = false;
};
