#pragma once
// The player's own places in the running tournament of a machine, global and satellite, from the
// tournament server. Decoded only for an "ok" answer.
#include <string>

#include "base/Create.h"
#include "match/MatchInfo.h"
#include "network/BaseNetworkRequest.h"

class GetRankAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static GetRankAPI* create(ZQHTTPRequestDelegate* delegate, int gameId,
                                            const std::string& playerId);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    GlobalRank getGlobalRank() const { return m_globalRank; }
    SatelliteRank getSatelliteRank() const { return m_satelliteRank; }

protected:
    friend class eng::Creation;
    GetRankAPI() = default;

private:
    GlobalRank m_globalRank;
    SatelliteRank m_satelliteRank;
};
