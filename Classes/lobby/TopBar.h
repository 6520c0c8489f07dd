#pragma once
// The lobby's top strip: the coin balance with its buy button, the level with its experience bar,
// the timed-bonus area (a countdown until the bonus is ready, then a collect button that alternates
// its picture with the amount), the options button and, when the server offers free coins, the
// earn-free button. Every button plays the click and tells the delegate.
#include "art/Sprite.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "text/TextLabel.h"
#include "ui/ProgressBar.h"
#include "widgets/NumControl.h"
#include "widgets/ZQButton.h"

// What the top bar tells the lobby; every operation does nothing unless overridden. The bar has no
// gem, play or profile button of its own.
class TopBarDelegate {
public:
    virtual void onBuyCoins() {}
    virtual void onBuyGems() {}
    virtual void onPlay() {}
    virtual void onHome() {}
    virtual void onSettings() {}
    virtual void onEarnFree() {}
    virtual void onProfile() {}
    virtual void onCollectBonus() {}
};

class TopBar : public eng::Sprite {
public:
    static constexpr const char* kFont = "fonts/Bebas Neue.ttf";
    // Balances above this get the smaller counter font, so the digits fit the panel.
    static constexpr std::int64_t kLargeBalance = 100000000;
    static constexpr float kSwapSeconds = 3.0f;

    // Null when the bar's picture cannot be set up. The delegate is not owned and may be null.
    [[nodiscard]] static TopBar* create(TopBarDelegate* delegate);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(TopBarDelegate* delegate);

    void onEnter() override;
    void onExit() override;

    // The counter counts to the shared balance.
    void updateAccount();
    // Ready: the collect button, alternating its picture with the amount every 3 s. Not ready: the
    // countdown, ticking every second until the bonus is due, when it turns ready by itself.
    void setCollectBtnVisible(bool ready);
    // Hides the collect button and the countdown while a collect is on its way.
    void setBothInvisible();
    // Where flying coins land: the coin icon, in world coordinates.
    eng::Vec2 getCoinsPosition() const;
    // Where flying coins start: the bonus area, in the bar's coordinates.
    eng::Vec2 getCollectionBtnPosition() const;

    // Experience as a share of the level's, in percent within 0..100; 0 when the level's total is
    // not positive.
    static float levelPercent(std::int64_t experience, std::int64_t levelMaxXp);

private:
    // The click, then the delegate's operation when there is a delegate.
    void tell(void (TopBarDelegate::*operation)());
    void buyAction(eng::Ref* sender);
    void collectAction(eng::Ref* sender);
    void settingsAction(eng::Ref* sender);
    void homeAction(eng::Ref* sender);
    void earnFreeAction(eng::Ref* sender);
    void onAccountChanged(eng::Ref* object);
    void bonusTimeSchedule(float dt);
    void bonusBtnSchedule(float dt);

    [[nodiscard]] bool buildCoinPanel();
    [[nodiscard]] bool buildLevelPanel();
    [[nodiscard]] bool buildBonusPanel();
    [[nodiscard]] bool buildButtons();
    ZQButton* addButton(eng::Node* parent, const char* image, const eng::Vec2& at,
                        void (TopBar::*action)(eng::Ref*));

    TopBarDelegate* m_delegate = nullptr;
    eng::RefPtr<ZQButton> m_settingsButton;
    eng::RefPtr<ZQButton> m_homeButton;
    eng::RefPtr<ZQButton> m_earnFreeButton;
    eng::RefPtr<ZQButton> m_bonusButton;
    eng::RefPtr<NumControl> m_coins;
    eng::RefPtr<eng::TextLabel> m_levelLabel;
    eng::RefPtr<eng::ProgressBar> m_levelBar;
    eng::RefPtr<eng::TextLabel> m_countdown;
    eng::RefPtr<eng::Sprite> m_collectPicture;
    eng::RefPtr<eng::TextLabel> m_amount;
    eng::RefPtr<eng::Sprite> m_coinIcon;
    eng::RefPtr<eng::Sprite> m_bonusPanel;
};
