#pragma once
// The invisible tournament watcher a machine scene adds once its entrance has finished. For a machine
// with a tournament it shows the start notice once per tournament on the device, 1 s after it is
// made; and while the tournament's result has not been given (TourPrize) it checks every second for
// the tournament's local end moment, then asks for the player's result: at most three times, the
// later ones 60 s after a "not ready yet" refusal. A result given now posts kShouldDismiss, so the
// scene takes its leaderboard panel away, and opens the result dialog. A failed transfer or another
// refusal ends the checks for this scene; leaving the stage cancels the request out.
#include <cstdint>
#include <string>

#include "base/Create.h"
#include "base/Ref.h"
#include "match/GetTourByIDApi.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "util/GameInfo.h"

class MatchMgr : public eng::Layer, public ZQHTTPRequestDelegate {
public:
    static constexpr const char* kShouldDismiss = "MATCH_LAYER_SHOULD_DISMISS";
    static constexpr int kMaxChecks = 3;
    static constexpr float kCheckSeconds = 1.0f;
    static constexpr float kNotReadySeconds = 60.0f;

    [[nodiscard]] static MatchMgr* create(const GameInfo& info);
    using eng::Layer::init;
    [[nodiscard]] virtual bool init(const GameInfo& info);
    void onExit() override;

    // The tournament's end on the local wall clock (ms): the moment its record was decoded plus the
    // seconds it then had left, so time spent in the lobby counts. A record of unknown decoding
    // counts from now.
    static std::int64_t localEndMoment(const Tournament& tournament);
    // The stored flag of a start notice shown ("tour_start_ %d_tour_%d", the blank included).
    static std::string startKey(int gameId, int tournamentId);

    void tourSchedule(float dt = 0);
    void showTourStartDialog(float dt = 0);

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    const GameInfo& getGameInfo() const { return m_gameInfo; }
    std::int64_t getLocalEnd() const { return m_localEnd; }
    int getChecks() const { return m_checks; }
    GetTourByIDApi* getPendingRequest() const { return m_pending.get(); }

private:
    friend class eng::Creation;
    MatchMgr() = default;

    GameInfo m_gameInfo;
    std::int64_t m_localEnd = 0;
    eng::RefPtr<GetTourByIDApi> m_pending;
    int m_checks = 0;
};
