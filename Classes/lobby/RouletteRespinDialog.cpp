/*
 * Offers another spin on the given wheel and follows its purchase to the end. retryAction locks
 * the wheels, starts the purchase and registers for the three results; whichever arrives first
 * takes all the registrations away again. A paid result replaces the offer with the next screen, a
 * failed payment leaves the offer open, and a failed verification leads through a short delay to a
 * notice that can register and ask again. isRouletteLocked in DataCenter is the shared state that
 * draw turns into enabled or disabled buttons.
 */
#include "lobby/RouletteRespinDialog.h"

#include <cstdio>
#include <string>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "dialog/ConnectionErrorDialog.h"
#include "lobby/DailyRouletteDialog.h"
#include "lobby/RoulettePurchase.h"
#include "platform/PlatformAPI.h"
#include "platform/ZQRoulettePayData.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/ColorTTFLabel.h"
#include "widgets/SoundManager.h"

namespace rp = roulette_purchase;

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
const eng::Color3B kWhite(255, 255, 255);

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

}  // namespace

RouletteRespinDialog* RouletteRespinDialog::create(std::int64_t reward, int wheelIndex) {
    return eng::createWith<RouletteRespinDialog>(&RouletteRespinDialog::initOffer, reward, wheelIndex);
}

// The verification notice can register the dialog again after onExit has run, so the registrations
// are dropped here once more.
RouletteRespinDialog::~RouletteRespinDialog() {
    rp::stopObserving(this);
}

bool RouletteRespinDialog::initOffer(std::int64_t reward, int wheelIndex) {
    if (!Dialog::init()) return false;
    m_wheelIndex = wheelIndex;
    eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName("roulette_again_dialog_bg.png");
    bg->setPosition(eng::Vec2(480, 320));
    getContentLayer()->addChild(bg);
    const float bw = bg->getContentSize().width, bh = bg->getContentSize().height;

    ColorTTFLabel* won = ColorTTFLabel::create(kFont, 40);
    if (!won) return false;
    won->appendString("You got ", kWhite);
    won->appendString(std::to_string(reward), eng::Color3B(255, 20, 0));
    won->appendString(" chips.", kWhite);
    won->setPosition(eng::Vec2(bw / 2, bh / 2 + 40));
    bg->addChild(won);

    eng::TextLabel* again = eng::TextLabel::create("Wanna try again to get more chips?", kFont, 40);
    again->setPosition(eng::Vec2(bw / 2, bh / 2 - 17));
    bg->addChild(again);

    ColorTTFLabel* cost = ColorTTFLabel::create(kFont, 40);
    if (!cost) return false;
    cost->appendString("Only Cost ", kWhite);
    cost->appendString(rp::priceText(wheelIndex), eng::Color3B(255, 228, 0));
    cost->setPosition(eng::Vec2(bw / 2, bh / 2 - 51));
    bg->addChild(cost);

    m_cancelButton = ZQButton::create("roulette_cancel_btn.png", true);
    // Room for any int: the fixed part takes 23 characters and the number at most 11, so 35 with
    // the terminator.
    char retry[40];
    std::snprintf(retry, sizeof retry, "roulette_again_%d_btn.png", wheelIndex);
    m_retryButton = ZQButton::create(retry, true);
    if (!m_cancelButton || !m_retryButton) return false;
    m_cancelButton->setPosition(eng::Vec2(bw / 2 - 130, 50));
    m_retryButton->setPosition(eng::Vec2(bw / 2 + 130, 50));
    m_cancelButton->addTargetWithActionForControlEvents(this, &RouletteRespinDialog::closeAction,
                                                        eng::ControlEvent::TouchUpInside);
    m_retryButton->addTargetWithActionForControlEvents(this, &RouletteRespinDialog::retryAction,
                                                       eng::ControlEvent::TouchUpInside);
    bg->addChild(m_cancelButton.get());
    bg->addChild(m_retryButton.get());
    return true;
}

void RouletteRespinDialog::draw() {
    Dialog::draw();
    // Read afresh on each draw, so the buttons follow the lock no matter who sets or clears it.
    const bool live = !dataCenter()->isRouletteLocked;
    m_cancelButton->setEnabled(live);
    m_retryButton->setEnabled(live);
}

void RouletteRespinDialog::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void RouletteRespinDialog::retryAction(eng::Ref*) {
    DataCenter* dc = dataCenter();
    // Set before the purchase starts, so that the next draw turns both buttons off while it runs.
    dc->isRouletteLocked = true;
    PlatformAPI::buyRoulette(m_wheelIndex, dc->playerId.c_str());
    rp::observe(this, &RouletteRespinDialog::payFinished, &RouletteRespinDialog::payFailed,
                &RouletteRespinDialog::verifyFailed);
}

void RouletteRespinDialog::payFinished(eng::Ref* payload) {
    rp::stopObserving(this);
    eng::log("RouletteRespinDialog::payFinished");
    // dismiss may drop the last reference to the dialog, and m_wheelIndex is still read below; the
    // release at the end matches this.
    retain();
    dismiss();
    auto* pay = dynamic_cast<ZQRoulettePayData*>(payload);
    // A null or foreign payload becomes stop 0, which isStopIndex rejects: 16 opens the wheel, 0
    // and 17 lead to the notice.
    const int stop = pay ? pay->stopIndex : 0;
    const std::int64_t reward = pay ? pay->reward : 0;
    eng::log("autoIndex = %d, reward = %lld", stop, static_cast<long long>(reward));
    if (rp::isStopIndex(stop)) {
        DailyRouletteDialog* wheel = DailyRouletteDialog::create(m_wheelIndex, stop, reward);
        if (wheel) wheel->show();
    } else {
        // No petal to spin to: the notice, as for any purchase the wheel cannot show.
        ConnectionErrorDialog* notice = ConnectionErrorDialog::create(nullptr);
        if (notice) notice->show();
    }
    release();
}

void RouletteRespinDialog::payFailed(eng::Ref*) {
    rp::stopObserving(this);
    PlatformAPI::unlockRoulette();
}

void RouletteRespinDialog::verifyFailed(eng::Ref*) {
    // Nothing is observed from here until a button of the notice registers again, just before it
    // asks for the verification.
    rp::stopObserving(this);
    scheduleOnce(&RouletteRespinDialog::showTimeOUtDialog, rp::kNoticeDelay);
}

void RouletteRespinDialog::showTimeOUtDialog(float) {
    rp::showVerifyNotice(this, &RouletteRespinDialog::payFinished, &RouletteRespinDialog::verifyFailed);
}

void RouletteRespinDialog::onExit() {
    // Without this the delayed notice could still open for a dialog that has left the stage.
    unschedule(&RouletteRespinDialog::showTimeOUtDialog);
    rp::stopObserving(this);
    Dialog::onExit();
}
