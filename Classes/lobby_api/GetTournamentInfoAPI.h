#pragma once
// The lobby's tournament state: none, one in progress (with its record) or a champion to show.
// Decoded only for an "ok" answer.
#include <string>

#include "base/Create.h"
#include "network/BaseNetworkRequest.h"
#include "util/Champion.h"
#include "util/Tournament.h"

class GetTournamentInfoAPI : public BaseNetworkRequest {
public:
    static constexpr int kNoTournament = 0;
    static constexpr int kInProgress = 1;
    static constexpr int kChampion = 2;

    [[nodiscard]] static GetTournamentInfoAPI* create(ZQHTTPRequestDelegate* delegate);

    using BaseNetworkRequest::decode;
    void decode(std::string body) override;

    int getCode() const { return m_code; }
    Tournament getTournamentInfo() const { return m_tournament; }
    Champion getChampionInfo() const { return m_champion; }

protected:
    friend class eng::Creation;
    GetTournamentInfoAPI() = default;

private:
    int m_code = kNoTournament;
    Tournament m_tournament;
    Champion m_champion;
};
