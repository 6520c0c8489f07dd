#pragma once
// Buys more time for a machine's ticket-collection event with gems, on the machine's own server. The
// answer carries the event's new state and, beside it, the player's gem balance.
#include "base/Create.h"
#include "classic_slots/records/CollectionInfo.h"
#include "network/BaseNetworkRequest.h"
#include "util/GameInfo.h"

class CollectionBuyTimeAPI : public BaseNetworkRequest {
public:
    using BaseNetworkRequest::decode;

    [[nodiscard]] static CollectionBuyTimeAPI* create(ZQHTTPRequestDelegate* delegate, const GameInfo& info);

    void decode(std::string body) override;

    CollectionInfo m_collectionInfo;

protected:
    friend class eng::Creation;
    CollectionBuyTimeAPI() = default;
};
