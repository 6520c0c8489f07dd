#pragma once
// Collects the timed bonus (signed with the player id). Its answer sets the next bonus moment, the
// awards and the new balances. The decoded flag holds for any JSON object: the collect button
// judges the status and the HTTP status itself.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

namespace RLM_API {

class CollectBonusAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static CollectBonusAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    // The answer's "status" was "ok": the bonus went to the player.
    bool collected = false;

protected:
    friend class eng::Creation;
    CollectBonusAPI() = default;
};

}  // namespace RLM_API
