#pragma once
// The tournament leaderboard panel a machine with a tournament keeps at its left edge. Closed, it
// lies at its root position, just beyond the edge, with only its show button inside the screen;
// opened, it slides in by its width less 6 and asks for the running tournament's board of its tab
// (global or the player's satellite board) and the player's own places. It shows the jackpot, the
// time left (counting down a second a second from the board's answer, also while closed), the
// player's rank and winnings, and the board's rows, rank 1 at the top. Nothing is asked for until
// it is opened. A refused global board shows "No match is progressing now!" and marks the panel:
// its next close fades its children while it slides back, then posts kDismissed and removes it.
// Leaving the stage cancels its requests and stops the countdown.
#include <cstdint>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "match/GetRankAPI.h"
#include "match/MatchAPI.h"
#include "match/MatchInfo.h"
#include "network/ZQHTTPRequest.h"
#include "text/TextLabel.h"
#include "ui/TableView.h"
#include "widgets/ZQButton.h"

class MatchLayer : public eng::Sprite, public ZQHTTPRequestDelegate, public eng::TableViewDataSource {
public:
    // Posted, without an object, just before a marked panel removes itself.
    static constexpr const char* kDismissed = "MATCH_LAYER_DISMISSED";
    static constexpr const char* kNoMatch = "No match is progressing now!";
    static constexpr const char* kFont = "fonts/Bebas Neue.ttf";
    // The panel's picture "tournament_cover.png", and the space it takes while the art is missing.
    static constexpr float kWidth = 470;
    static constexpr float kHeight = 520;
    static constexpr float kSlide = 0.5f;
    static constexpr float kSpinnerFade = 0.3f;
    enum Tab { kGlobal = 0, kSatellite = 1 };

    [[nodiscard]] static MatchLayer* create(int gameId);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int gameId);
    void onExit() override;

    // The closed position; the creator places the panel there first.
    void setRootPosition(const eng::Vec2& position) { m_rootPosition = position; }
    const eng::Vec2& getRootPosition() const { return m_rootPosition; }

    // Slides in to (root x + width - 6, root y) and asks for the board and the ranks; nothing when
    // open.
    void showLayer();
    // Slides back to the root position; nothing when closed. A marked panel also fades its children,
    // then posts kDismissed and removes itself.
    void hideLayer();
    void showClick(eng::Ref* sender);
    void hideClick(eng::Ref* sender);
    // The tab button: switches the tab, unless a board is being fetched.
    void changeMod(eng::Ref* sender = nullptr);
    void toSatellite();
    void toGlobal();
    void sendReq();
    void sendRankReq();
    void showTableView();
    void updateRank();
    void checkMatchFailInfo(const MatchFailInfo& info);
    void updateCountdown(float dt = 0);

    // Marks the panel so that its next close removes it.
    void setDismissOnHide(bool on) { m_dismissOnHide = on; }
    bool isDismissOnHide() const { return m_dismissOnHide; }
    bool isOpen() const { return m_open; }
    bool isLoading() const { return m_loading; }
    int getTab() const { return m_tab; }
    int getGameId() const { return m_gameId; }

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    // What the panel shows, for the scene and its tests.
    ZQButton* getShowButton() const { return m_showButton.get(); }
    ZQButton* getHideButton() const { return m_hideButton.get(); }
    ZQButton* getTabButton() const { return m_tabButton.get(); }
    ZQButton* getTouchBlocker() const { return m_blocker.get(); }
    eng::TableView* getGlobalTable() const { return m_globalTable.get(); }
    eng::TableView* getSatelliteTable() const { return m_satelliteTable.get(); }
    eng::TextLabel* getJackpotLabel() const { return m_jackpotLabel.get(); }
    eng::TextLabel* getCountdownLabel() const { return m_countdownLabel.get(); }
    eng::TextLabel* getRankLabel() const { return m_rankLabel.get(); }
    eng::TextLabel* getWinningsLabel() const { return m_winningsLabel.get(); }
    eng::TextLabel* getNoMatchLabel() const { return m_noMatchLabel.get(); }
    eng::Sprite* getListSpinner() const { return m_listSpinner.get(); }
    eng::Sprite* getRankSpinner() const { return m_rankSpinner.get(); }
    // The requests out, null when none is.
    MatchAPI* getGlobalRequest() const { return m_globalRequest.get(); }
    MatchAPI* getSatelliteRequest() const { return m_satelliteRequest.get(); }
    GetRankAPI* getRankRequest() const { return m_rankRequest.get(); }

private:
    friend class eng::Creation;
    MatchLayer() = default;
    void layerDismiss();
    void showTab(int tab);
    eng::TextLabel* addLabel(const char* text, float size, const eng::Vec2& at);
    eng::Sprite* addSpinner(const eng::Vec2& at);
    eng::TableView* addTable();
    // The board a table shows; null for another table.
    MatchInfo* boardOf(eng::TableView* table);
    void cancelRequests();

    eng::RefPtr<eng::Sprite> m_globalImage;
    eng::RefPtr<eng::Sprite> m_satelliteImage;
    eng::RefPtr<ZQButton> m_tabButton;
    eng::RefPtr<ZQButton> m_showButton;
    eng::RefPtr<ZQButton> m_hideButton;
    eng::RefPtr<ZQButton> m_blocker;
    bool m_dismissOnHide = false;
    std::int64_t m_countdownNow = 0;
    std::int64_t m_countdownEnd = 0;
    eng::RefPtr<eng::Sprite> m_listSpinner;
    eng::RefPtr<eng::Sprite> m_rankSpinner;
    eng::Vec2 m_rootPosition;
    bool m_open = false;
    int m_tab = kGlobal;
    bool m_loading = false;
    int m_gameId = 0;
    eng::RefPtr<eng::TextLabel> m_winningsLabel;
    eng::RefPtr<eng::TextLabel> m_rankLabel;
    eng::RefPtr<eng::TextLabel> m_jackpotLabel;
    eng::RefPtr<eng::TextLabel> m_countdownLabel;
    eng::RefPtr<eng::TextLabel> m_noMatchLabel;
    eng::RefPtr<eng::TableView> m_globalTable;
    eng::RefPtr<eng::TableView> m_satelliteTable;
    MatchInfo m_global;
    MatchInfo m_satellite;
    eng::RefPtr<MatchAPI> m_globalRequest;
    eng::RefPtr<MatchAPI> m_satelliteRequest;
    eng::RefPtr<GetRankAPI> m_rankRequest;
    GlobalRank m_globalRank;
    SatelliteRank m_satelliteRank;
};
