#pragma once
// One tournament leaderboard from the tournament server: the running or the previous tournament,
// global or the satellite board of one player. Decoded only for an "ok" answer; a refusal keeps the
// server's "code" and "msg" for getFailInfo.
#include <string>

#include "base/Create.h"
#include "match/MatchInfo.h"
#include "network/BaseNetworkRequest.h"

class MatchAPI : public BaseNetworkRequest {
public:
    [[nodiscard]] static MatchAPI* createCurrentGlobal(ZQHTTPRequestDelegate* delegate, int gameId);
    [[nodiscard]] static MatchAPI* createLastGlobal(ZQHTTPRequestDelegate* delegate, int gameId);
    [[nodiscard]] static MatchAPI* createCurrentSatellite(ZQHTTPRequestDelegate* delegate, int gameId,
                                                          const std::string& playerId);
    [[nodiscard]] static MatchAPI* createLastSatellite(ZQHTTPRequestDelegate* delegate, int gameId,
                                                       const std::string& playerId);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    // The board, rank 1 first.
    MatchInfo getMatchInfo();
    MatchFailInfo getFailInfo() const { return m_failInfo; }
    MatchInfoMod getMod() const { return m_mod; }

protected:
    friend class eng::Creation;
    MatchAPI() = default;

private:
    // The board's address below the tournament base: "/leaderboards/<board>/game/<id>", then
    // "/player/<id>" for a satellite board.
    static MatchAPI* build(ZQHTTPRequestDelegate* delegate, MatchInfoMod mod, const char* board, int gameId,
                           const std::string* playerId);

    MatchInfoMod m_mod = CurrentGlobal;
    MatchInfo m_matchInfo;
    MatchFailInfo m_failInfo;
};
