#pragma once
// The quick-match ranking of the game-API server: the leaders, the rows around the player, the pool
// and the contest's times. An "ok" answer replaces what the kind's QuickMatchCenter holds; anything
// else leaves it as it was.
#include <string>

#include "base/Create.h"
#include "match/MatchType.h"
#include "network/BaseNetworkRequest.h"

class GetMatchAPI : public BaseNetworkRequest {
public:
    // An unstarted request for the player's ranking in this game's quick match.
    [[nodiscard]] static GetMatchAPI* createTBXMatch(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::init;
    // A GET of `address` with a 10 s time-out whose answer fills the center of `type`.
    [[nodiscard]] virtual bool init(ZQHTTPRequestDelegate* delegate, const std::string& address, MatchType type);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    MatchType matchType = tbx_match;

protected:
    friend class eng::Creation;
    GetMatchAPI() = default;
};
