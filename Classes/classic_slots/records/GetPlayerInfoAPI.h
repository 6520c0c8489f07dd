#pragma once
// The signed player-information request a machine's loading scene sends before the machine opens:
// its answer refreshes the balances, the level, the bet list and the side game in DataCenter. Any
// JSON answer counts as decoded (the loading scene goes on whatever its status); a body that is not
// JSON does not.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"
#include "util/GameInfo.h"

class GetPlayerInfoAPI : public BaseNetworkRequest {
public:
    // Not started; in the frame's release pool. Null when the request cannot be made.
    [[nodiscard]] static GetPlayerInfoAPI* create(ZQHTTPRequestDelegate* delegate, const GameInfo& info);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

protected:
    friend class eng::Creation;
    GetPlayerInfoAPI() = default;
};
