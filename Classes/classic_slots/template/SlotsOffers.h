#pragma once
// What a machine scene offers or tells the player around the spins: the offer when the coins run
// short, the happy-hour sale button with its countdown and the double-up button (both on the bottom
// bar), the interstitial advert every so many spins, the rating prompt (which auto-spin waits
// under), the gem store when buying event time needs gems, the maintenance notice and the
// tournament start notice. Once stopped (the scene leaving) its buttons are off, the double-up game
// is offered no more and nothing waits for the rating prompt.
#include <cstdint>
#include <functional>

#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/RateDialog.h"
#include "text/TextLabel.h"
#include "util/GameInfo.h"
#include "widgets/ZQButton.h"

// What the offers ask of the machine they belong to.
class SlotsOffersDelegate {
public:
    // The double-up button was tapped.
    virtual void onDouble() = 0;

protected:
    ~SlotsOffersDelegate() = default;
};

class SlotsOffers : public eng::Ref {
public:
    [[nodiscard]] static SlotsOffers* create(SlotsOffersDelegate* delegate);
    [[nodiscard]] bool init(SlotsOffersDelegate* delegate);
    ~SlotsOffers() override;

    // Puts the happy-hour and double-up buttons on the bottom bar's picture.
    void putOn(eng::Node* bar);

    // Turns its buttons off for good and forgets what waited for the rating prompt.
    void stop();

    // True when the coins cover `cost`; else false after the no-coins sound and one offer: a free
    // advert, else the first purchase or a paid advert, else the happy-hour sale or the coin store.
    bool checkCoinsEnoughAndShowBuy(std::int64_t cost);
    // True, with the maintenance notice shown, while the servers are in maintenance.
    bool checkMaintenance();
    // Counts the spin; every advert-interval spins an interstitial.
    void showAppLovin();

    // The rating prompt, unless one is open already.
    void showRate();
    // The rating prompt while it is open, else null.
    RateDialog* getRateDialog() const;
    // True while the rating prompt is open: `then` runs once it has gone (not once stopped); false,
    // and nothing kept, when none is open.
    bool waitForRating(std::function<void()> then);

    // The no-gems sound and the gem store; `closed` (when set) runs when the store closes or sells.
    void showBuyTimeNoGems(const std::function<void()>& closed);
    void showTourStartDialog(const GameInfo& info);

    // The happy-hour button by the shared server time: shown with the time left during the sale.
    void updateHappyHour();
    void happyAction(eng::Ref* sender);

    // The double-up button above the win display; a tap opens the game once.
    void showDouble();
    void dismissDouble();
    void doubleAction(eng::Ref* sender);

    ZQButton* getHappyButton() const { return m_happyButton.get(); }
    eng::TextLabel* getHappyLabel() const { return m_happyLabel.get(); }
    ZQButton* getDoubleButton() const { return m_doubleButton.get(); }

private:
    friend class eng::Creation;
    SlotsOffers() = default;

    SlotsOffersDelegate* m_delegate = nullptr;  // the scene, which owns the offers
    eng::RefPtr<ZQButton> m_happyButton;
    eng::RefPtr<eng::TextLabel> m_happyLabel;
    eng::RefPtr<ZQButton> m_doubleButton;
    eng::RefPtr<RateDialog> m_rateDialog;
    std::function<void()> m_afterRating;
    bool m_stopped = false;
};
