#pragma once
// The lobby configuration from the game-API base: machines, store offers, adverts, happy hour and
// the quick-match switches, decoded into DataCenter. Creating the request empties the machine list,
// which stays empty until an "ok" answer fills it.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"

class GameInfo;

namespace RLM_API {

class GetClassicSlotsListAPI : public BaseNetworkRequest {
public:
    static constexpr int kLobbySkin = 100;
    static constexpr float kTimeoutSeconds = 10;

    [[nodiscard]] static GetClassicSlotsListAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    // "ok": everything into DataCenter, decoded. "maintance": the maintenance state only, decoded.
    // Anything else (or an answer that is not an object): not decoded, nothing changes.
    void decode(std::string body) override;

protected:
    friend class eng::Creation;
    GetClassicSlotsListAPI() = default;

private:
    // One "games" entry; false (logged) when the machine cannot be offered safely.
    static bool readGame(const Json::Value& entry, int serverTime, GameInfo& game);
};

}  // namespace RLM_API
