#pragma once
// The lobby: the machine pages between the top and bottom bars, with the lobby music. It enters by
// fading its cover and sliding both bars in, asks for the time until the next bonus and for the
// mystery gifts, offers an optional upgrade on the first answer, and from a second after it appeared
// opens the exit question on the back key. It listens to the pages, the top bar and the settings
// panel. It collects the timed bonus with a coin flight (a collect whose answer was lost may still
// have been booked, so the balance is then asked for and shown), runs the happy-hour button on the
// server's clock, shows one advert a visit (one more after a collected bonus), and, when a
// tournament countdown runs out, refreshes the billboards and shows the player's result once per
// tournament. A machine that fails to open leaves the lobby as it was, taps and back key live.
#include "art/Sprite.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "dialog/StoreDialog.h"
#include "lobby/BottomBar.h"
#include "lobby/LobbyPage.h"
#include "lobby/SettingsDialog.h"
#include "lobby/TopBar.h"
#include "lobby_api/CollectBonusAPI.h"
#include "lobby_api/GetMysteryGiftAPI.h"
#include "lobby_api/GetNextBonusTimeAPI.h"
#include "lobby_api/GetTournamentInfoAPI.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "match/GetLastRankApi.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "util/GameInfo.h"
#include "util/PlayerInfo.h"
#include "widgets/ZQButton.h"

class LobbyScene : public eng::Layer,
                   public ZQHTTPRequestDelegate,
                   public LobbyPageDelegate,
                   public TopBarDelegate,
                   public SettingsDialogDelegate {
public:
    // Machines on one page.
    static constexpr int kMachinesPerPage = 5;
    // The app version this build is; a higher available one is offered once.
    static constexpr int kAppVersion = 622;
    static constexpr const char* kPageKey = "current_page";

    // A new scene tagged for the re-login, holding a new lobby; autoreleased.
    static eng::Scene* scene();
    [[nodiscard]] static LobbyScene* create();
    ~LobbyScene() override;
    [[nodiscard]] bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void keyBackClicked() override;
    // Boxed, so that a delayed action can carry the flag.
    void setKeybackEnabled(eng::Bool* enabled);

    // --- the pages
    // A tapped machine: checked, then opened, or the damaged-package dialog.
    void onGameSelected(GameInfo info) override;
    // Whether the machine's downloaded package is complete.
    bool checkRes(GameInfo info);
    // The damaged-package dialog's OK: the package goes and its download starts again.
    void onResError();
    void onDeleteMode(bool on) override;
    void onMatchTimeUp() override;
    // --- the top bar
    void onBuyCoins() override;
    void onBuyGems() override;
    void onEarnFree() override;
    void onSettings() override;
    // The settings panel's clear-cache button.
    void onClearCache() override;
    // Nothing in the lobby opens the profile.
    void onProfile() override;
    void onCollectBonus() override;

    // --- requests
    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    void onNameUpdate(eng::Ref* object);
    void onFacebookLoginSuccess(eng::Ref* token);
    void onFacebookLoginFailed(eng::Ref* object);

    // The entrance: cover out, bars in, the pages built on the stored page.
    void showLobby();
    void sendGetMysteryGiftReq(float dt = 0);
    void onGetGiftSuccess();
    void checkShowAds(float dt = 0);
    void getLastRank();

    // --- the timed bonus
    // Twenty coins fly from the bonus area to the balance; then one more advert may show.
    void playCollectAnimation();
    // --- happy hour
    // Every second: the server clock moves on, and the button shows while the hour lasts.
    void happyTimeSchedule(float dt = 0);
    void happyAction(eng::Ref* sender);
    // --- adverts
    // Picks a paid advert whose picture is on disk and shows it a second later; nothing while only
    // free-coins adverts are wanted.
    void showAd(float dt = 0);
    // The same with the free-coins adverts, only while they are wanted.
    void showFreeAd(float dt = 0);
    // The delayed showing; the dictionary holds texts under "imgName", "imgUrl" and "payID" or
    // "freeType".
    void showAd(eng::Dictionary* info);
    void showFreeAd(eng::Dictionary* info);
    void onDownloadFinished(eng::Ref* info);
    void onDownloadFailed(eng::Ref* info);

    // --- tournament results
    // Asks for the tournament state again, 15 s after an answer that found it ended without a
    // champion.
    void regetTourResult(float dt = 0);
    // Asks for the player's result in the tournament.
    void sendGetLastRankRequest(int tournamentId, int gameId);
    // Gives the decoded result (TourPrize) and, when it was not given before, shows it.
    void showLastRank();

    TopBar* getTopBar() const { return m_topBar.get(); }
    BottomBar* getBottomBar() const { return m_bottomBar.get(); }
    LobbyPage* getPage() const { return m_page.get(); }
    const PlayerInfo& getPlayerInfo() const { return m_playerInfo; }
    // Set once a machine is on its way in: nothing else opens over it. A machine that fails to open
    // clears it again.
    bool isOpeningGame() const { return m_opening; }

private:
    void cancelRequests();
    // Clears the kept request whose answer the lobby only lets go of, when it is one of them.
    bool letGo(ZQHTTPRequest* request);
    void openStore(StoreDialogType kind);
    void offerUpgrade();
    void onNextBonusTime(RLM_API::GetNextBonusTimeAPI* request);
    void onBonusCollected(RLM_API::CollectBonusAPI* request);
    // Drops any next-bonus request under way and asks again.
    void sendNextBonusRequest();
    // Asks for the player's balance, which the top bar shows once it comes.
    void sendUserInfoRequest();
    void onUserInfo(GetUserInfoAPI* request);
    void showHappyTime();
    void sendTournamentInfoRequest();
    void onTournamentInfo(GetTournamentInfoAPI* request);
    void onLastRank(GetLastRankApi* request);
    // Whether the advert's picture loads; one that does not is deleted and marked for a new download.
    bool loadAdPicture(const std::string& imgName, const std::string& imgUrl);
    // Takes one of the adverts whose picture is on disk and shows it a second later through `later`.
    template <class Advert>
    void offerAdvert(const std::vector<Advert>& adverts, const char* kindKey, std::string Advert::*kind,
                     void (LobbyScene::*later)(eng::Dictionary*));

    eng::RefPtr<eng::Sprite> m_cover;
    eng::RefPtr<TopBar> m_topBar;
    eng::RefPtr<BottomBar> m_bottomBar;
    eng::RefPtr<LobbyPage> m_page;
    eng::RefPtr<ZQButton> m_happyButton;
    eng::RefPtr<eng::TextLabel> m_happyLabel;
    eng::RefPtr<RLM_API::GetNextBonusTimeAPI> m_nextBonusRequest;
    eng::RefPtr<RLM_API::CollectBonusAPI> m_collectRequest;
    eng::RefPtr<GetUserInfoAPI> m_userInfoRequest;
    eng::RefPtr<GetMysteryGiftAPI> m_mysteryGiftRequest;
    eng::RefPtr<GetLastRankApi> m_lastRankRequest;
    // The tournament the result request asks for; 0 when it names none (the answer says).
    int m_lastRankTournament = 0;
    eng::RefPtr<GetTournamentInfoAPI> m_tournamentRequest;
    // Asks for a tournament found ended without a champion, this visit.
    int m_tourRetries = 0;
    PlayerInfo m_playerInfo;
    // Until an answer finds a newer version available.
    bool m_upgradePending = true;
    // The machine whose package failed the check, for the download its dialog's OK starts.
    GameInfo m_damagedGame;
    // One advert a visit; a collected bonus allows one more.
    bool m_adShown = false;
    // A machine is being opened: no advert any more.
    bool m_opening = false;
};
