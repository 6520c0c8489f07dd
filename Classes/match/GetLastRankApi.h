#pragma once
// The player's result in the last finished tournament of one machine, from the tournament server.
// Decoded only for an "ok" answer. Decoding pays nothing: the caller hands a decoded result to
// TourPrize, which pays a result once per machine and tournament.
#include <string>

#include "base/Create.h"
#include "match/LastRank.h"
#include "network/BaseNetworkRequest.h"

class GetLastRankApi : public BaseNetworkRequest {
public:
    [[nodiscard]] static GetLastRankApi* create(ZQHTTPRequestDelegate* delegate, int gameId,
                                                const std::string& playerId);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    LastRank getLastRank() const { return m_lastRank; }
    int getGameId() const { return m_gameId; }

protected:
    friend class eng::Creation;
    GetLastRankApi() = default;

private:
    int m_gameId = 0;
    LastRank m_lastRank;
};
