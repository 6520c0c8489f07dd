#pragma once
// The player's result in one tournament of a machine, asked for by the tournament's id once its end
// has passed. Decoded only for an "ok" answer; a refusal with "code" 1005 means the result is not
// ready yet (isTouring). Decoding pays nothing (TourPrize does, once).
#include <string>

#include "base/Create.h"
#include "match/LastRank.h"
#include "network/BaseNetworkRequest.h"

class GetTourByIDApi : public BaseNetworkRequest {
public:
    // The refusal "code" of a result that is not ready yet.
    static constexpr int kTouring = 1005;

    [[nodiscard]] static GetTourByIDApi* create(ZQHTTPRequestDelegate* delegate, int gameId, int tournamentId,
                                                const std::string& playerId);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    LastRank getLastRank() const { return m_lastRank; }
    bool isTouring() const { return m_touring; }
    int getGameId() const { return m_gameId; }

protected:
    friend class eng::Creation;
    GetTourByIDApi() = default;

private:
    int m_gameId = 0;
    bool m_touring = false;
    LastRank m_lastRank;
};
