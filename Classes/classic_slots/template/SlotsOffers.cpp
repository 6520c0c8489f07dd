/*
 * Runs the offers and notices shown around a machine's spins. init builds two buttons that are
 * afterwards only shown, hidden, enabled or disabled: the happy-hour one follows the times in the
 * shared DataCenter, the double-up one reports its tap to the delegate. The rating prompt is the
 * one dialog kept after it is shown, because waitForRating can park a callback that runs when the
 * prompt goes; the others are created, shown and let go. stop() sets a flag that the tap handlers,
 * showDouble and the parked callback check, and nothing clears it again.
 */
#include "classic_slots/template/SlotsOffers.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "art/TextureCache.h"
#include "base/Log.h"
#include "dialog/AdsDialog.h"
#include "dialog/FirstPaymentDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "dialog/StoreDialog.h"
#include "match/TourStartDialog.h"
#include "platform/PlatformAPI.h"
#include "scene/actions/Actions.h"
#include "services/FileUtils.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";

DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

void playClick() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

// The entry of `list` picked by the current wall-clock second among those whose picture is on disk
// and loads; null when none does.
template <class Entry>
const Entry* pickAdvert(const std::vector<Entry>& list) {
    // Holds pointers into `list`, so the entry returned is good only while the caller's list stays
    // unchanged.
    std::vector<const Entry*> onDisk;
    for (const Entry& entry : list) {
        if (eng::FileUtils::getInstance()->isFileExist(PlatformAPI::getExtpath() + entry.imgName)) {
            onDisk.push_back(&entry);
        }
    }
    // Also keeps the modulo below from dividing by zero.
    if (onDisk.empty()) return nullptr;
    const std::int64_t second = Util::getCurrentTime() / 1000;
    // With 3 pictures on disk, second 100 gives 100 % 3 = 1, the second of them. Only this one is
    // loaded: if that fails, no other entry is tried.
    const Entry* chosen = onDisk[static_cast<size_t>(second % static_cast<std::int64_t>(onDisk.size()))];
    if (!eng::TextureCache::getInstance()->addImage(PlatformAPI::getExtpath() + chosen->imgName))
        return nullptr;
    return chosen;
}

}  // namespace

SlotsOffers* SlotsOffers::create(SlotsOffersDelegate* delegate) {
    return eng::create<SlotsOffers>(delegate);
}

bool SlotsOffers::init(SlotsOffersDelegate* delegate) {
    // A plain pointer, not a counted reference: the delegate has to outlive any tap on the
    // double-up button.
    m_delegate = delegate;
    m_happyButton = ZQButton::create("ui/happy_time_sale.png", false);
    m_doubleButton = ZQButton::create("ui/double/double_button.png", false);
    if (!m_happyButton || !m_doubleButton) return false;
    m_happyButton->setPosition(eng::Vec2(110, 140));
    m_happyLabel = eng::TextLabel::create("00:59:59", kFont, 30);
    m_happyLabel->setColor(eng::Color3B(246, 207, 1));
    m_happyLabel->setPosition(eng::Vec2(140, 38));
    m_happyButton->addChild(m_happyLabel.get());
    // The button opens in the state the shared flag already has; updateHappyHour later works the
    // flag out from the times.
    m_happyButton->setVisible(dc()->isHappyTime);
    if (dc()->isHappyTime) {
        m_happyLabel->setString(
            Util::formatTimeout(static_cast<std::int64_t>(dc()->happyEndTime) - dc()->serverTime));
    }
    m_doubleButton->setPosition(eng::Vec2(668, 130));
    dismissDouble();
    m_happyButton->addTargetWithActionForControlEvents(this, &SlotsOffers::happyAction,
                                                       eng::ControlEvent::TouchUpInside);
    m_doubleButton->addTargetWithActionForControlEvents(this, &SlotsOffers::doubleAction,
                                                        eng::ControlEvent::TouchUpInside);
    return true;
}

SlotsOffers::~SlotsOffers() {
    // A prompt that outlives the offers calls nothing of them.
    if (m_rateDialog) m_rateDialog->setCallBack(nullptr);
}

void SlotsOffers::putOn(eng::Node* bar) {
    bar->addChild(m_happyButton.get(), -1);
    bar->addChild(m_doubleButton.get());
}

// Dropping m_afterRating also frees whatever its closure captured. A rating prompt that is open
// stays up.
void SlotsOffers::stop() {
    m_stopped = true;
    m_happyButton->setEnabled(false);
    m_doubleButton->setEnabled(false);
    m_afterRating = nullptr;
}

// --- coins

bool SlotsOffers::checkCoinsEnoughAndShowBuy(std::int64_t cost) {
    // An exact match is enough: 500 coins cover a cost of 500.
    if (dc()->getCoin() >= cost) return true;
    SoundManager::getInstance()->playNoCoins();
    // While free adverts are on, the paid list is not looked at, even when no free advert can be
    // shown; the player then gets the sale or the store.
    if (dc()->showFreeAds) {
        if (const FreeADInfo* advert = pickAdvert(dc()->freeAds)) {
            if (AdsDialog* dialog = AdsDialog::create(*advert)) {
                dialog->show();
                return false;
            }
        }
    } else if (const ADInfo* advert = pickAdvert(dc()->ads)) {
        // A loadable advert is the condition for this branch, but the first-payment dialog goes
        // before it; the advert itself is shown only when that dialog is not created.
        if (FirstPaymentDialog* offer = FirstPaymentDialog::create()) {
            offer->show();
            return false;
        }
        if (AdsDialog* dialog = AdsDialog::create(*advert)) {
            dialog->show();
            return false;
        }
    }
    if (dc()->isHappyTime) {
        if (HappyTimeDialog* dialog = HappyTimeDialog::create()) dialog->show();
    } else if (StoreDialog* dialog = StoreDialog::create(StoreDialogTypeCoins)) {
        dialog->show();
    }
    return false;
}

// --- notices

bool SlotsOffers::checkMaintenance() {
    if (!dc()->isMaintance) return false;
    // The result is true even when the dialog could not be created: it reports the maintenance,
    // not the notice.
    if (MaintenanceDialog* dialog = MaintenanceDialog::create(dc()->maintanceTime)) dialog->show();
    return true;
}

void SlotsOffers::showAppLovin() {
    // The spin is counted even when no interval is set. With an interval of 5, the counts 5, 10
    // and 15 bring an advert.
    const int count = dc()->addSpinTime();
    // No interval from the login answer: no interstitials.
    const int interval = dc()->applovin_interval;
    if (interval > 0 && count % interval == 0) PlatformAPI::showAppLovin();
}

void SlotsOffers::showRate() {
    // One prompt at a time: a big win while it is open asks nothing more.
    if (getRateDialog()) return;
    RateDialog* dialog = nullptr;
    // The normal prompt comes first and the update prompt only for a player who has already rated;
    // once both are done, no dialog is made.
    if (!dc()->isRated()) {
        dialog = RateDialog::create(RateDialogNormal);
    } else if (!dc()->isUpdateRated()) {
        dialog = RateDialog::create(RateDialogUpdate);
    }
    if (!dialog) return;
    dialog->setCallBack(eng::CallFunc::create([this] {
        m_rateDialog.reset();
        // Taken out of the member before it runs, so that a callback which waits for another
        // prompt can store its own continuation without losing it on return.
        std::function<void()> then = std::move(m_afterRating);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        m_afterRating = nullptr;
        if (then && !m_stopped) then();
    }));
    dialog->show();
    m_rateDialog = dialog;
}

RateDialog* SlotsOffers::getRateDialog() const {
    // A prompt taken off the stage some other way counts as gone.
    return m_rateDialog && m_rateDialog->getParent() && !m_rateDialog->isDismissing() ? m_rateDialog.get()
                                                                                      : nullptr;
}

bool SlotsOffers::waitForRating(std::function<void()> then) {
    if (!getRateDialog()) return false;
    // There is one slot: a later wait replaces the callback of an earlier one. After true the
    // caller must not go on by itself, since `then` will.
    m_afterRating = std::move(then);
    return true;
}

void SlotsOffers::showBuyTimeNoGems(const std::function<void()>& closed) {
    SoundManager::getInstance()->playNoGems();
    StoreDialog* store = StoreDialog::create(StoreDialogTypeGems);
    if (!store) return;
    // An empty function is not wrapped, because calling one throws.
    if (closed) {
        store->setCloseCallBack(eng::CallFunc::create(closed));
        store->setBuyCallBack(eng::CallFunc::create(closed));
    }
    store->show();
}

void SlotsOffers::showTourStartDialog(const GameInfo& info) {
    if (TourStartDialog* dialog = TourStartDialog::create(info)) dialog->show();
}

// --- happy hour

void SlotsOffers::updateHappyHour() {
    DataCenter* d = dc();
    // The start counts as in the sale and the end does not: from 100 to 200, the times 100 and 199
    // show the button and 200 hides it. Each call writes the label once, so the countdown moves
    // only as often as this is called.
    if (d->happyBeginTime <= d->serverTime && d->serverTime < d->happyEndTime) {
        // Shared state: checkCoinsEnoughAndShowBuy reads this flag to choose between the sale and
        // the store.
        d->isHappyTime = true;
        m_happyButton->setVisible(true);
        m_happyLabel->setString(
            Util::formatTimeout(static_cast<std::int64_t>(d->happyEndTime) - d->serverTime));
    } else {
        d->isHappyTime = false;
        m_happyButton->setVisible(false);
    }
}

void SlotsOffers::happyAction(eng::Ref*) {
    if (m_stopped) return;
    playClick();
    if (HappyTimeDialog* dialog = HappyTimeDialog::create()) dialog->show();
}

// --- double-up

void SlotsOffers::showDouble() {
    // Without this check a win reported after stop() would switch the button on again.
    if (m_stopped) return;
    m_doubleButton->setVisible(true);
    m_doubleButton->setEnabled(true);
}

void SlotsOffers::dismissDouble() {
    m_doubleButton->setVisible(false);
    m_doubleButton->setEnabled(false);
}

void SlotsOffers::doubleAction(eng::Ref*) {
    if (m_stopped) return;
    // One game per win: a second tap while the game's screen fades in opens nothing more.
    dismissDouble();
    playClick();
    // Called last, so that a showDouble made from within onDouble is not undone here.
    m_delegate->onDouble();
}
