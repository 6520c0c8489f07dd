#pragma once
// The base of every built-in machine scene. It owns what all machines share: the background and
// board layers, the bottom bar with the main buttons and the credits, win, level and total-bet
// displays, the button back to the machine list, the tap area over the reels, the bet list, the
// happy-hour sale button, the loading cover, the win-line drawer and the tournament panels. Touches
// on its buttons become calls of the virtual operations each machine implements; the machines add
// their board to the layers and call the operations below to charge a spin and show its result.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/BetRangeView.h"
#include "classic_slots/SpinData.h"
#include "classic_slots/WheelImageData.h"
#include "dialog/RateDialog.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "ui/LineNode.h"
#include "ui/ProgressBar.h"
#include "util/GameInfo.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

class ClassicSlotsBasicAPI;
class MatchLayer;

// The spin mode (the machines also use 4, without a name, while free spins end).
enum Status { StatusNormal = 1, StatusFreeSpin = 2, StatusAutoSpin = 3 };

// The main button shown.
enum ShowType { ShowTypeSpin = 1, ShowTypeAutoSpin = 2, ShowTypeStop = 3, ShowTypeFreeSpin = 4 };

class BasicSlotsScene : public eng::Layer, public BetRangeViewDelegate, public ZQHTTPRequestDelegate {
public:
    // A press held this long starts (or ends) auto-spin, or opens the bet list.
    static constexpr double kHoldMs = 1000;

    ~BasicSlotsScene() override;
    [[nodiscard]] bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void keyBackClicked() override;

    // --- the machine's operations, in this order
    virtual int getLinesCount() = 0;
    virtual void preLoadingResources() {}
    virtual void unloadResource() {}
    virtual void onViewModeSpin() {}
    virtual void onSpin() {}
    virtual void onStop() {}
    virtual void onStartAutoSpin() {}
    virtual void onStopAutoSpin() {}
    virtual void onAutoSpin() {}
    virtual void onFreeSpin() {}
    virtual void onTotalBetChanged() {}
    virtual void onHelp() {}
    virtual void onToLobby();
    virtual void onDouble() {}
    void onBetSelected(int bet) override;
    void onBetCanceled() override;
    virtual void onConnectError();

    // --- main button and locks
    void showSpin();
    void showAutoSpin();
    void showStop();
    void showFreeSpin();
    void lockSpin();
    // At once below 0.0001 s, else after the delay (a pending unlock goes with the scene's actions).
    void unlockSpin(float delay);
    void lockFreeSpin();
    // At once for exactly 0, else after the delay.
    void unlockFreeSpin(float delay);
    void setFreeSpinNumber(int n);
    void setTip(int /*lineNumber*/, int /*win*/) {}
    void setTipGoodLuck() {}
    void lockAllButton() {}
    void unlockAllButton() {}

    // --- loading cover, art and reel strips
    void showCover(const GameInfo& info);
    void dismissCover();
    // The download root + the machine's art folder + "/" + name.
    std::string getResPath(const std::string& name) const;
    void addFrames(const std::string& name);
    void removeFrames(const std::string& name);
    // The values after `first` up to, not including, the first that is 0 or less; the machines pass a
    // strip's first symbol twice and end the list with 0.
    template <class... Ints>
    static std::vector<int> createOrders(int /*first*/, Ints... rest) {
        std::vector<int> strip;
        for (int v : std::initializer_list<int>{static_cast<int>(rest)...}) {
            if (v <= 0) break;
            strip.push_back(v);
        }
        return strip;
    }
    static void printMatrix(const std::vector<std::vector<int> >& grid);

    // --- leaving
    // Set once the scene starts leaving: by the lobby button, the back key, the connection error and
    // the double-up game as they ask for the next scene, and by any other scene change as it begins.
    // From then on no delayed step of the scene runs (machine_scene::after, the delayed unlocks), no
    // control of the bar answers and no spin starts, so nothing is charged or sent on the way out.
    bool isLeaving() const { return m_leaving; }

    // --- the bet held for auto-spin's wait before its next spin: the bet list closes and the
    // total-bet button stays off, whatever unlocks the buttons meanwhile, until releaseBet, after
    // which it follows the spin button again
    void holdBet();
    void releaseBet();
    bool isBetHeld() const { return m_betHeld; }

    // --- credits, win and level; in view mode none of these changes anything
    int getBet() const { return m_bet; }
    void setWin(std::int64_t value, bool animate, float seconds);
    void addWin(std::int64_t value);
    std::int64_t getWin() const { return m_win; }
    void reduceCredits(std::int64_t amount);
    void addCredits(std::int64_t amount);
    void setCredits(std::int64_t coins);
    void syncAccount();
    // The credits label to the shared balance, also in view mode.
    void updateInfo();
    void addExp(std::int64_t exp);
    // Takes a paid spin's cost, bet x lines, off the credits and onto the experience, and tells
    // `request` (the spin's, not started) what was taken, so that it can give it back should the
    // server not take the spin.
    void chargeSpin(ClassicSlotsBasicAPI* request);
    // The credits and the level bar from the shared state at once (a spin's charge given back).
    void showAccount();
    void updateLevel();
    void showLevelAnim();

    // --- offers and notices
    // True when the coins cover bet x lines; else false after the no-coins sound and one offer.
    bool checkCoinsEnoughAndShowBuy();
    void showConnectionErrorDialog();
    bool checkMaintenance();
    void showAppLovin();
    // The rating prompt, unless one is open already.
    void showRate();
    // The rating prompt while it is open, else null.
    RateDialog* getRateDialog() const;
    // True while the rating prompt is open: `then` runs once it has gone (not once the scene is
    // leaving); false, and nothing kept, when none is open.
    bool waitForRating(std::function<void()> then);
    // The no-gems sound and the gem store; `closed` runs when the store closes or sells.
    void showBuyTimeNoGems(const std::function<void()>& closed = nullptr);
    void happyAction(eng::Ref* sender);
    // The double-up button on the bottom bar, above the win display; a tap opens the game.
    void showDouble();
    void dismissDouble();
    void _onDouble();
    void showTourStartDialog();

    // --- win lines, in the scene's coordinates
    void drawLine(const std::vector<eng::Vec2>& points, const eng::Color3B& color, float delay);
    void clearDrawLine();

    // --- bet list
    void setBetIndex(int index);
    void showBetRange();
    void dismissBetRange();
    void showBetButtonArrow(bool closed);

    // --- tournament panels
    void putMatchLayer();
    void putPromptBox();
    void putQuickMatchLayer();
    void dismissMatchLayer();
    void onMatchDismissed(eng::Ref* object);
    void onMatchShouldDismiss(eng::Ref* object);

    // --- what the bottom bar shows, for the machines and tests
    int getStatus() const { return m_status; }
    int getShowType() const { return m_showType; }
    bool isShowBetRange() const { return m_isShowBetRange; }
    bool isViewMode() const { return m_viewMode; }
    void setViewMode(bool on) { m_viewMode = on; }
    const GameInfo& getGameInfo() const { return m_gameInfo; }
    ZQButton* getSpinButton() const { return m_spinButton.get(); }
    ZQButton* getAutoSpinButton() const { return m_autoSpinButton.get(); }
    ZQButton* getStopButton() const { return m_stopButton.get(); }
    ZQButton* getFreeSpinButton() const { return m_freeSpinButton.get(); }
    ZQButton* getTotalBetButton() const { return m_totalBetButton.get(); }
    ZQButton* getPaytableButton() const { return m_paytableButton.get(); }
    ZQButton* getLobbyButton() const { return m_lobbyButton.get(); }
    ZQButton* getReelAreaButton() const { return m_reelAreaButton.get(); }
    ZQButton* getHappyButton() const { return m_happyButton.get(); }
    ZQButton* getDoubleButton() const { return m_doubleButton.get(); }
    eng::TextLabel* getTotalBetLabel() const { return m_totalBetLabel.get(); }
    eng::TextLabel* getFreeSpinLabel() const { return m_freeSpinLabel.get(); }
    eng::TextLabel* getLevelLabel() const { return m_levelLabel.get(); }
    eng::TextLabel* getHappyLabel() const { return m_happyLabel.get(); }
    NumberLabel* getCreditsLabel() const { return m_creditsLabel.get(); }
    NumberLabel* getWinLabel() const { return m_winLabel.get(); }
    eng::ProgressBar* getLevelProgress() const { return m_levelProgress.get(); }
    BetRangeView* getBetRangeView() const { return m_betRangeView.get(); }
    eng::LineNode* getLineNode() const { return m_lineNode.get(); }
    MatchLayer* getMatchLayer() const { return m_matchLayer; }
    eng::Layer* getCover() const { return m_cover; }
    eng::ColorLayer* getBgLayer() const { return m_bgLayer.get(); }
    eng::ColorLayer* getSlotsLayer() const { return m_slotsLayer.get(); }
    eng::ColorLayer* getTopLayer() const { return m_topLayer.get(); }

    // --- handlers of the bottom bar
    void touchDownSpinAction(eng::Ref* sender);
    void touchUpInsideSpinAction(eng::Ref* sender);
    void touchOtherSpinAction(eng::Ref* sender);
    void touchDownAutoSpinAction(eng::Ref* sender);
    void touchUpInsideAutoSpinAction(eng::Ref* sender);
    void touchOtherAutoSpinAction(eng::Ref* sender);
    void touchDownTotalBetAction(eng::Ref* sender);
    void touchUpInsideTotalBetAction(eng::Ref* sender);
    void touchOtherTotalBetAction(eng::Ref* sender);
    void bgSpinAction(eng::Ref* sender);
    void stopAction(eng::Ref* sender);
    void freeSpinAction(eng::Ref* sender);
    void lobbyAction(eng::Ref* sender);
    void _onHelp(eng::Ref* sender);
    void doubleAction(eng::Ref* sender);

protected:
    BasicSlotsScene() = default;

    // Starts the leaving (isLeaving): the scene's pending steps, hold timers and back key stop and
    // every control of the bar turns off. A machine extends it for the work it keeps running.
    virtual void startLeaving();

    void setBottomBar();
    void autoSpinBegin(float dt);
    void autoSpinEnd(float dt);
    void showBetRangeLater(float dt);
    void happyTimeSchedule(float dt);
    void enabledKeypad(float dt);
    void syncAccountHandler(eng::Ref* object);
    void updateInfoHandler(eng::Ref* object);
    // The level bar's percentage for the shared experience, within 0 to 100 (0 for no goal).
    static float levelPercent();
    void showCreditsLabel();
    void drawLineNow(const std::vector<eng::Vec2>& points, const eng::Color3B& color);
    void setMainButtonsVisible(ZQButton* shown);

    eng::Layer* m_cover = nullptr;  // a child while shown
    eng::RefPtr<eng::ColorLayer> m_bgLayer;
    eng::RefPtr<eng::ColorLayer> m_slotsLayer;
    eng::RefPtr<eng::ColorLayer> m_topLayer;
    MatchLayer* m_matchLayer = nullptr;  // a child until it goes
    eng::RefPtr<eng::LineNode> m_lineNode;
    eng::RefPtr<ZQButton> m_spinButton;
    eng::RefPtr<ZQButton> m_autoSpinButton;
    eng::RefPtr<ZQButton> m_stopButton;
    eng::RefPtr<ZQButton> m_freeSpinButton;
    eng::RefPtr<ZQButton> m_totalBetButton;
    eng::RefPtr<ZQButton> m_paytableButton;
    eng::RefPtr<ZQButton> m_lobbyButton;
    eng::RefPtr<ZQButton> m_reelAreaButton;
    eng::RefPtr<eng::TextLabel> m_totalBetLabel;
    eng::RefPtr<eng::TextLabel> m_freeSpinLabel;
    eng::RefPtr<NumberLabel> m_creditsLabel;
    eng::RefPtr<NumberLabel> m_winLabel;
    eng::RefPtr<eng::TextLabel> m_levelLabel;
    eng::RefPtr<BetRangeView> m_betRangeView;
    eng::RefPtr<eng::ProgressBar> m_levelProgress;
    int m_status = StatusNormal;
    int m_showType = ShowTypeSpin;
    std::map<int, WheelImageData> m_itemMap;
    std::vector<SpinData> m_spinDatas;
    std::vector<SpinData> m_historyDatas;
    bool m_isWinFree = false;
    bool m_isWinMoreFree = false;
    int m_freeSpinLeft = 0;
    bool m_quickStop = false;
    GameInfo m_gameInfo;
    bool m_viewMode = false;
    bool m_isShowBetRange = false;
    std::int64_t m_spinTouchTime = -1;
    std::int64_t m_autoSpinTouchTime = -1;
    std::int64_t m_totalBetTouchTime = -1;
    int m_bet = 0;
    std::int64_t m_win = 0;
    eng::RefPtr<ZQButton> m_happyButton;
    eng::RefPtr<eng::TextLabel> m_happyLabel;
    eng::RefPtr<ZQButton> m_doubleButton;
    bool m_leaving = false;
    bool m_betHeld = false;
    eng::RefPtr<RateDialog> m_rateDialog;
    std::function<void()> m_afterRating;
};
