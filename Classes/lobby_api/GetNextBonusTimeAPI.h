#pragma once
// Asks how long until the next timed bonus (signed with the player id). The lobby reads `seconds`
// after requestFinished to schedule the bonus notification. The decoded flag holds for any JSON object.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

namespace RLM_API {

class GetNextBonusTimeAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static GetNextBonusTimeAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    // "seconds" of an "ok" answer; 0 until then.
    int seconds = 0;

protected:
    friend class eng::Creation;
    GetNextBonusTimeAPI() = default;
};

}  // namespace RLM_API
