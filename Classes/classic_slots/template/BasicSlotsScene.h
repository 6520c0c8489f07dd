#pragma once
// The base of every built-in machine scene. It owns what all machines share: the background and
// board layers, the loading cover and the win-line drawer, and three parts: the bottom bar (the main
// buttons, the credits, win, level and total-bet displays, the button back to the machine list, the
// tap area over the reels and the bet list), the offers and notices (coins, happy hour, double-up,
// rating, adverts) and the tournament panels. Presses on the bar and the offers become calls of the
// virtual operations each machine implements; the machines add their board to the layers and call
// the operations below to charge a spin and show its result.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/template/BetRangeView.h"
#include "classic_slots/template/SlotsBottomBar.h"
#include "classic_slots/template/SlotsOffers.h"
#include "classic_slots/records/SpinData.h"
#include "classic_slots/template/SpinState.h"
#include "classic_slots/records/WheelImageData.h"
#include "match/MatchPanels.h"
#include "network/ZQHTTPRequest.h"
#include "scene/Scene.h"
#include "ui/LineNode.h"
#include "util/GameInfo.h"

class ClassicSlotsBasicAPI;

class BasicSlotsScene : public eng::Layer,
                        public BetRangeViewDelegate,
                        public SlotsBottomBarDelegate,
                        public SlotsOffersDelegate,
                        public ZQHTTPRequestDelegate {
public:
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
    void onSpin() override {}
    void onStop() override {}
    void onStartAutoSpin() override {}
    void onStopAutoSpin() override {}
    void onAutoSpin() override {}
    void onFreeSpin() override {}
    virtual void onTotalBetChanged() {}
    void onHelp() override {}
    void onToLobby() override;
    void onDouble() override {}
    void onBetSelected(int bet) override;
    void onBetCanceled() override;
    virtual void onConnectError();
    // The bet list opened or closed: the tournament panel slides back.
    void onBetRangeToggled() override;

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
    bool isBetHeld() const { return m_bottomBar->isBetHeld(); }

    // --- credits, win and level; in view mode none of these changes anything
    void setWin(std::int64_t value, bool animate, float seconds);
    void addWin(std::int64_t value);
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

    // --- offers and notices (the offers part does the work)
    // True when the coins cover bet x lines; else false after the no-coins sound and one offer. No
    // bet at all opens the connection-error dialog.
    bool checkCoinsEnoughAndShowBuy() override;
    void showConnectionErrorDialog();
    bool checkMaintenance();
    void showAppLovin();
    // The rating prompt, unless one is open already.
    void showRate();
    // True while the rating prompt is open: `then` runs once it has gone (not once the scene is
    // leaving); false, and nothing kept, when none is open.
    bool waitForRating(std::function<void()> then);
    // The no-gems sound and the gem store; `closed` runs when the store closes or sells.
    void showBuyTimeNoGems(const std::function<void()>& closed = nullptr);
    // The double-up button on the bottom bar, above the win display; a tap opens the game.
    void showDouble();
    void dismissDouble();

    // --- win lines, in the scene's coordinates
    void drawLine(const std::vector<eng::Vec2>& points, const eng::Color3B& color, float delay);
    void clearDrawLine();

    // --- bet list
    void setBetIndex(int index);
    void showBetRange();
    void dismissBetRange();

    // --- the parts, and what the bottom bar shows, for the machines and tests
    SlotsBottomBar* getBottomBar() const { return m_bottomBar.get(); }
    SlotsOffers* getOffers() const { return m_offers.get(); }
    MatchPanels* getMatchPanels() const { return m_matchPanels.get(); }
    // The state of play: bet, mode, records, free spins left, win.
    const SpinState& spinState() const { return m_spinState; }
    int getShowType() const { return m_bottomBar->getShowType(); }
    bool isShowBetRange() const { return m_bottomBar->isShowBetRange(); }
    bool isViewMode() const { return m_viewMode; }
    void setViewMode(bool on) { m_viewMode = on; }
    const GameInfo& getGameInfo() const { return m_gameInfo; }
    eng::LineNode* getLineNode() const { return m_lineNode.get(); }
    eng::Layer* getCover() const { return m_cover; }
    eng::ColorLayer* getBgLayer() const { return m_bgLayer.get(); }
    eng::ColorLayer* getSlotsLayer() const { return m_slotsLayer.get(); }
    eng::ColorLayer* getTopLayer() const { return m_topLayer.get(); }

protected:
    BasicSlotsScene() = default;

    // Starts the leaving (isLeaving): the scene's pending steps and back key stop, and every part
    // stops its own (the bar's hold timers, what waits for the rating prompt) and turns its
    // controls off. A machine extends it for the work it keeps running.
    virtual void startLeaving();

    // The shared server clock's second, by which the happy-hour button shows.
    void happyTimeSchedule(float dt);
    void enabledKeypad(float dt);
    void syncAccountHandler(eng::Ref* object);
    void updateInfoHandler(eng::Ref* object);
    void showCreditsLabel();
    void drawLineNow(const std::vector<eng::Vec2>& points, const eng::Color3B& color);

    eng::Layer* m_cover = nullptr;  // a child while shown
    eng::RefPtr<eng::ColorLayer> m_bgLayer;
    eng::RefPtr<eng::ColorLayer> m_slotsLayer;
    eng::RefPtr<eng::ColorLayer> m_topLayer;
    eng::RefPtr<eng::LineNode> m_lineNode;
    eng::RefPtr<SlotsBottomBar> m_bottomBar;
    eng::RefPtr<SlotsOffers> m_offers;
    eng::RefPtr<MatchPanels> m_matchPanels;
    SpinState m_spinState;
    std::map<int, WheelImageData> m_itemMap;
    GameInfo m_gameInfo;
    bool m_viewMode = false;
    bool m_leaving = false;
};
