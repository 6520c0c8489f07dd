#pragma once
// The quick-match panel a machine without a tournament shows when the lobby configuration turns
// quick matches on. Closed it lies at its root position just beyond the left edge, placed by its
// centre, with only its open arrow inside the screen; the arrows slide it in by its width and back.
// It shows the countdown of the running contest or of the frozen period, the players and the prize
// pool, and two tabs between the list around the player and the leaders.
//
// It asks the game-API server for the ranking 0.2 s after it is on the stage and 10 s after every
// answer or failure, at once when the countdown runs out. Each answer that the shared state took
// either goes on with the phase the panel follows (the countdown only resynchronised) or starts a
// new one: a running contest that ended (frozen, or a new tour) opens the result dialog and the
// leaders' tab, a new contest the tab around the player; the countdown then starts over. Leaving the
// stage cancels the request and drops the panel's atlas.
#include <cstdint>

#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "match/GetMatchAPI.h"
#include "match/MatchStateLayer.h"
#include "match/MatchType.h"
#include "match/QuickTimer.h"
#include "match/RankLayer.h"
#include "match/TopLayer.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "widgets/ZQButton.h"

class TBXQuickMatchLayer : public eng::Layer, public QuickTimerDelegate, public ZQHTTPRequestDelegate {
public:
    // The space "match_bg.png" takes while the art is missing.
    static constexpr float kWidth = 186;
    static constexpr float kHeight = 640;
    static constexpr float kSlide = 0.4f;
    static constexpr float kFirstPoll = 0.2f;
    static constexpr float kPollInterval = 10;
    // The countdown runs out this long after the server's end.
    static constexpr std::int64_t kMargin = 5;
    static constexpr const char* kAtlas = "ui/quickmatch/quick_match.plist";
    static constexpr const char* kAtlasTexture = "ui/quickmatch/quick_match.pvr.ccz";

    [[nodiscard]] static TBXQuickMatchLayer* create();
    [[nodiscard]] bool init() override;
    ~TBXQuickMatchLayer() override;
    void onEnter() override;
    void onExit() override;

    void setRootPosition(const eng::Vec2& position) { m_rootPosition = position; }
    const eng::Vec2& getRootPosition() const { return m_rootPosition; }

    void showOut(eng::Ref* sender = nullptr);
    void hideIn(eng::Ref* sender = nullptr);
    void rankAction(eng::Ref* sender = nullptr);
    void topAction(eng::Ref* sender = nullptr);
    void getMatchInfo(float dt = 0);
    void updateInfo();

    void onTimesUp() override;
    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    QuickTimer* getTimer() const { return m_timer.get(); }
    ZQButton* getRankButton() const { return m_rankBtn.get(); }
    ZQButton* getTopButton() const { return m_topBtn.get(); }
    MatchStateLayer* getStateLayer() const { return m_stateLayer.get(); }
    TopLayer* getTopLayer() const { return m_topLayer.get(); }
    RankLayer* getRankLayer() const { return m_rankLayer.get(); }
    ZQButton* getOpenButton() const { return m_openBtn.get(); }
    ZQButton* getCloseButton() const { return m_closeBtn.get(); }
    int getMatchStatus() const { return m_matchStatus; }
    std::int64_t getTourId() const { return m_tourId; }
    GetMatchAPI* getRequest() const { return m_getMatchAPI.get(); }

private:
    friend class eng::Creation;
    TBXQuickMatchLayer() = default;
    void pollLater();

    eng::RefPtr<QuickTimer> m_timer;
    eng::RefPtr<ZQButton> m_rankBtn;
    eng::RefPtr<ZQButton> m_topBtn;
    eng::RefPtr<MatchStateLayer> m_stateLayer;
    eng::RefPtr<TopLayer> m_topLayer;
    eng::RefPtr<RankLayer> m_rankLayer;
    eng::RefPtr<ZQButton> m_openBtn;
    eng::RefPtr<ZQButton> m_closeBtn;
    int m_matchStatus = 2;
    std::int64_t m_tourId = -1;
    eng::RefPtr<GetMatchAPI> m_getMatchAPI;
    MatchType m_matchType = tbx_match;
    eng::Vec2 m_rootPosition;
};
