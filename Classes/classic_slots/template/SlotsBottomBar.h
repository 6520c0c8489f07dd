#pragma once
// The bottom bar of a machine scene: its picture along the bottom edge carrying the four main
// buttons (spin, auto-spin, stop and free spins, one shown at a time), the total-bet and pay-table
// buttons and the credits, win and level displays; and, put on the scene itself, the button back to
// the machine list, the tap area over the reels and the bet list, which rises out of the bar. A
// press becomes a call of the bar's delegate, the scene; a press held kHoldMs starts or ends
// auto-spin, or opens the bet list. Once stopped (the scene leaving) every control is off and no
// press reaches the delegate.
#include <cstdint>

#include "art/Sprite.h"
#include "base/Create.h"
#include "classic_slots/template/BetRangeView.h"
#include "text/TextLabel.h"
#include "ui/ProgressBar.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

// The main button shown.
enum ShowType { ShowTypeSpin = 1, ShowTypeAutoSpin = 2, ShowTypeStop = 3, ShowTypeFreeSpin = 4 };

// What the bar asks of the machine it belongs to.
class SlotsBottomBarDelegate {
public:
    // True when the coins cover a spin; else the player has been told and offered coins.
    virtual bool checkCoinsEnoughAndShowBuy() = 0;
    virtual void onSpin() = 0;
    virtual void onStop() = 0;
    virtual void onStartAutoSpin() = 0;
    virtual void onStopAutoSpin() = 0;
    virtual void onAutoSpin() = 0;
    virtual void onFreeSpin() = 0;
    virtual void onHelp() = 0;
    virtual void onToLobby() = 0;
    // The bet list has opened or closed.
    virtual void onBetRangeToggled() = 0;

protected:
    ~SlotsBottomBarDelegate() = default;
};

class SlotsBottomBar : public eng::Sprite {
public:
    // A press held this long starts (or ends) auto-spin, or opens the bet list.
    static constexpr double kHoldMs = 1000;

    // The bar of a machine of `lines` lines; its bet list tells `betDelegate` of a choice.
    [[nodiscard]] static SlotsBottomBar* create(SlotsBottomBarDelegate* delegate,
                                                BetRangeViewDelegate* betDelegate, int lines);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(SlotsBottomBarDelegate* delegate, BetRangeViewDelegate* betDelegate,
                                    int lines);

    // Lays the bar on `layer` (a window-sized layer of the scene) and its other controls on `scene`;
    // false when the bet list's clip cannot be made.
    [[nodiscard]] bool putOn(eng::Node* scene, eng::Node* layer);

    // Turns every control off for good and drops the hold timers; later presses do nothing.
    void stop();
    bool isStopped() const { return m_stopped; }

    // --- main button and locks (each at once; the scene runs the delays)
    void showSpin();
    void showAutoSpin();
    void showStop();
    void showFreeSpin();
    int getShowType() const { return m_showType; }
    void lockSpin();
    void unlockSpin();
    void lockFreeSpin();
    void unlockFreeSpin();
    void setFreeSpinNumber(int n);

    // --- the bet held for auto-spin's wait: the bet list closes and the total-bet button stays off
    // until releaseBet, after which it follows the spin button again
    void holdBet();
    void releaseBet();
    bool isBetHeld() const { return m_betHeld; }

    // --- displays
    void showTotalBet(std::int64_t total);
    void showWin(std::int64_t value, bool animate, float seconds);
    // The credits label counting to the shared balance.
    void showCredits();
    // The level bar at the shared experience at once.
    void showLevelProgress();
    // The level bar filling towards the shared experience after a short wait.
    void fillLevelProgress();
    // The level text and bar; a level just gained shows an empty bar.
    void showLevel();
    // The diamonds flying from the spin button to the level bar, more for a higher bet.
    void showLevelAnim(int bet);
    // The level bar's percentage for the shared experience, within 0 to 100 (0 for no goal).
    static float levelPercent();

    // --- bet list
    void showBetRange();
    void dismissBetRange();
    bool isShowBetRange() const { return m_isShowBetRange; }
    void showBetButtonArrow(bool closed);

    // --- nodes
    ZQButton* getSpinButton() const { return m_spinButton.get(); }
    ZQButton* getAutoSpinButton() const { return m_autoSpinButton.get(); }
    ZQButton* getStopButton() const { return m_stopButton.get(); }
    ZQButton* getFreeSpinButton() const { return m_freeSpinButton.get(); }
    ZQButton* getTotalBetButton() const { return m_totalBetButton.get(); }
    ZQButton* getPaytableButton() const { return m_paytableButton.get(); }
    ZQButton* getLobbyButton() const { return m_lobbyButton.get(); }
    ZQButton* getReelAreaButton() const { return m_reelAreaButton.get(); }
    eng::TextLabel* getTotalBetLabel() const { return m_totalBetLabel.get(); }
    eng::TextLabel* getFreeSpinLabel() const { return m_freeSpinLabel.get(); }
    eng::TextLabel* getLevelLabel() const { return m_levelLabel.get(); }
    NumberLabel* getCreditsLabel() const { return m_creditsLabel.get(); }
    NumberLabel* getWinLabel() const { return m_winLabel.get(); }
    eng::ProgressBar* getLevelProgress() const { return m_levelProgress.get(); }
    BetRangeView* getBetRangeView() const { return m_betRangeView.get(); }

    // --- handlers of the controls
    void touchDownSpinAction(eng::Ref* sender);
    void touchUpInsideSpinAction(eng::Ref* sender);
    void touchOtherSpinAction(eng::Ref* sender);
    void touchDownAutoSpinAction(eng::Ref* sender);
    void touchUpInsideAutoSpinAction(eng::Ref* sender);
    void touchOtherAutoSpinAction(eng::Ref* sender);
    void touchDownTotalBetAction(eng::Ref* sender);
    void touchUpInsideTotalBetAction(eng::Ref* sender);
    void touchOtherTotalBetAction(eng::Ref* sender);
    // The reel area acts for the main button shown, while that one is enabled.
    void bgSpinAction(eng::Ref* sender);
    void stopAction(eng::Ref* sender);
    void freeSpinAction(eng::Ref* sender);
    void lobbyAction(eng::Ref* sender);
    void helpAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    SlotsBottomBar() = default;

    void listen();
    void setMainButtonsVisible(ZQButton* shown);
    void autoSpinBegin(float dt);
    void autoSpinEnd(float dt);
    void showBetRangeLater(float dt);

    SlotsBottomBarDelegate* m_delegate = nullptr;  // the scene, which owns the bar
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
    int m_showType = ShowTypeSpin;
    bool m_isShowBetRange = false;
    bool m_betHeld = false;
    bool m_stopped = false;
    std::int64_t m_spinTouchTime = -1;
    std::int64_t m_autoSpinTouchTime = -1;
    std::int64_t m_totalBetTouchTime = -1;
};
