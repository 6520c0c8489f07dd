/*
 * Runs the prize wheel as a state machine that moves one step per drawn frame. A spin gets its
 * result in one of three ways: a free one asks the server, a paid one waits for the purchase
 * report, and an automatic one is created with it. All three end in stopAtIndex(), which turns the
 * stop index into a target angle; step() then brakes the wheel, settles it on the petal and hands
 * over to onRouletteStoped() for the reward and the respin offer. Late reports are turned away by
 * m_state or, for the server's answer, by comparing the request.
 */
#include "lobby/DailyRouletteDialog.h"

#include <cmath>
#include <cstdio>

#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "dialog/ConnectionErrorDialog.h"
#include "lobby/RoulettePurchase.h"
#include "lobby/RouletteRespinDialog.h"
#include "platform/PlatformAPI.h"
#include "platform/ZQRoulettePayData.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/NumberTo.h"
#include "widgets/SetTextAction.h"
#include "widgets/SoundManager.h"

namespace rp = roulette_purchase;

// Indexed by petal number in setPetal(), so rp::kPetals may not grow past these 16 entries.
const eng::Color3B DailyRouletteDialog::label_stroke_color[16] = {
    {50, 54, 153},  {48, 90, 151},  {45, 126, 144}, {47, 145, 129}, {44, 141, 86}, {46, 147, 52},
    {80, 147, 46},  {122, 151, 47}, {150, 140, 47}, {154, 105, 48}, {153, 61, 48}, {155, 59, 77},
    {143, 45, 108}, {152, 49, 153}, {103, 44, 141}, {67, 45, 143}};

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
// 16 petals of 22.5 degrees make the full 360; the petals' placing and the target angle in
// stopAtIndex() both rest on it.
constexpr float kPetalDegrees = 22.5f;
// Degrees per frame, added or taken away once per drawn frame, so the spin's duration depends on
// the frame rate.
constexpr float kSpeedStep = 0.1f;
constexpr float kFreeSpinDelay = 2.0f;
constexpr float kPayButtonsDelay = 0.5f;
constexpr float kRespinDelay = 5.0f;
constexpr float kCountSeconds = 2.0f;
// The last correction onto the petal's exact angle is spread over this many frames.
constexpr int kSettleFrames = 15;

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

void setLabel(eng::TextLabel* label, const std::string& text, float size) {
    if (!label) return;
    label->setString(text);
    label->setFontSize(size);
}

// Adds 0.1 in double, as the wheel's speed steps are counted.
float stepped(float speed, float delta) {
    return static_cast<float>(static_cast<double>(speed) + static_cast<double>(delta));
}

}  // namespace

DailyRouletteDialog* DailyRouletteDialog::create(int wheelIndex, int autoStopIndex, std::int64_t reward) {
    return eng::createWith<DailyRouletteDialog>(&DailyRouletteDialog::initWheel, wheelIndex, autoStopIndex,
                                                reward);
}

// The observers and the request both refer to this dialog by address, so they are cut off here
// too, even if onExit() never ran.
DailyRouletteDialog::~DailyRouletteDialog() {
    rp::stopObserving(this);
    if (m_request) m_request->cancel();
}

// Only wheel 0 can be free. With a free spin waiting, choosing wheel 3 still leads spinAction()
// into a purchase.
bool DailyRouletteDialog::isFreeSpin() const {
    return dataCenter()->isFreeRoulette && m_wheelIndex == 0;
}

eng::TextLabel* DailyRouletteDialog::getPetalLabel(int petal) const {
    if (petal < 0 || static_cast<size_t>(petal) >= m_petalLabels.size()) return nullptr;
    return m_petalLabels[static_cast<size_t>(petal)].get();
}

// Builds everything that is there from the start; the pay buttons, the arrow and the help bubble
// follow once the dialog has appeared. False when the base or one of the controls checked below
// cannot be made.
bool DailyRouletteDialog::initWheel(int wheelIndex, int autoStopIndex, std::int64_t reward) {
    if (!Dialog::init()) return false;
    m_wheelIndex = wheelIndex;
    m_autoStopIndex = autoStopIndex;
    m_reward = reward;
    DataCenter* dc = dataCenter();
    eng::Node* content = getContentLayer();
    const eng::Vec2 centre(480, 320);

    m_wheel = eng::Sprite::createWithSpriteFrameName("roulette_bg.png");
    m_wheel->setPosition(centre);
    content->addChild(m_wheel.get());
    m_spinButton = ZQButton::create("roulette_spin_btn.png", true);
    if (!m_spinButton) return false;
    m_spinButton->setPosition(centre);
    m_spinButton->addTargetWithActionForControlEvents(this, &DailyRouletteDialog::spinAction,
                                                      eng::ControlEvent::TouchUpInside);
    content->addChild(m_spinButton.get());
    if (!dc->isFreeRoulette && dc->isRouletteLocked) m_spinButton->setEnabled(false);

    // An automatic spin has nothing to offer or explain, so its price stays blank and the hint
    // below starts fully transparent. The nodes are made all the same, because later code uses
    // them without a null check.
    if (isAutomatic()) {
        m_priceLabel = eng::TextLabel::create("", kFont, 0);
    } else if (dc->isFreeRoulette) {
        m_priceLabel = eng::TextLabel::create("FREE", kFont, 65);
    } else {
        m_priceLabel = eng::TextLabel::create("$ 0.99", kFont, 50);
    }
    const eng::Size spin = m_spinButton->getContentSize();
    m_priceLabel->setPosition(eng::Vec2(spin.width / 2, spin.height / 2));
    m_spinButton->addChild(m_priceLabel.get(), 1);

    m_hintBubble =
        eng::NineSlice::createWithSpriteFrameName("roulette_bubble.png", eng::Rect(154, 34, 1, 21));
    m_hintBubble->setPreferredSize(eng::Size(250, 100));
    m_hintBubble->setAnchorPoint(eng::Vec2(0.3f, 0));
    m_hintBubble->setPosition(eng::Vec2(500, 360));
    m_hintBubble->setOpacity(isAutomatic() ? 0 : 180);
    content->addChild(m_hintBubble.get(), 10);
    m_hintLabel =
        eng::TextLabel::create("Pay and spin the wheel by clicking here", kFont, 25, eng::Size(220, 0));
    m_hintLabel->setColor(eng::Color3B(255, 0, 0));
    m_hintLabel->setOpacity(isAutomatic() ? 0 : 180);
    m_hintLabel->setPosition(eng::Vec2(125, 58));
    m_hintBubble->addChild(m_hintLabel.get());

    // Has to come before initNumber(), which fills the labels that this creates.
    setPetal();

    for (const char* cover : {"roulette_cover.png", "roulette_spin_btn_cover.png"}) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(cover);
        sprite->setPosition(centre);
        content->addChild(sprite);
    }
    m_pointer = eng::Sprite::createWithSpriteFrameName("roulette_pointer.png");
    m_pointer->setAnchorPoint(eng::Vec2(0.5f, 0.59f));
    m_pointer->setPosition(eng::Vec2(480, 550));
    content->addChild(m_pointer.get());
    eng::Sprite* coinBackground = eng::Sprite::createWithSpriteFrameName("roulette_coin_label_bg.png");
    coinBackground->setPosition(eng::Vec2(480, 30));
    content->addChild(coinBackground);
    m_coinLabel = NumberLabel::create(0, kFont, 70, "", "", NumberFormatOriginalDollar);
    if (!m_coinLabel) return false;
    const eng::Size coin = coinBackground->getContentSize();
    m_coinLabel->setPosition(eng::Vec2(coin.width / 2, coin.height / 2));
    coinBackground->addChild(m_coinLabel.get());

    initNumber();

    m_closeButton = ZQButton::create("close_x_btn.png", true);
    if (!m_closeButton) return false;
    m_closeButton->setPosition(eng::Vec2(760, 540));
    m_closeButton->addTargetWithActionForControlEvents(this, &DailyRouletteDialog::closeAction,
                                                       eng::ControlEvent::TouchUpInside);
    content->addChild(m_closeButton.get(), 1);
    // The automatic spin is paid and credited already: from the entrance on nothing may close the
    // wheel before it has shown it.
    if (isAutomatic()) m_closeButton->setEnabled(false);

    m_nextFreeCaption = eng::TextLabel::create("THE NEXT FREE SPIN WILL COME IN", kFont, 45);
    m_nextFreeCaption->setColor(eng::Color3B(255, 233, 45));
    m_nextFreeCaption->setPosition(eng::Vec2(400, 595));
    content->addChild(m_nextFreeCaption.get());
    m_countdown = eng::TextLabel::create("--:--:--", kFont, 45);
    m_countdown->setColor(eng::Color3B(18, 255, 0));
    m_countdown->setPosition(eng::Vec2(700, 595));
    content->addChild(m_countdown.get());
    if (dc->isFreeRoulette) {
        m_nextFreeCaption->setVisible(false);
        m_countdown->setVisible(false);
    }
    return true;
}

// Petal i is turned by i * 22.5 degrees around the wheel's centre, so petal 4 stands at 90. Its
// label is a child of the petal and the petal a child of the wheel, so turning m_wheel alone
// carries everything along. The labels are collected in petal order, which initNumber() and
// resetNumber() rely on to match them with the values.
void DailyRouletteDialog::setPetal() {
    for (int i = 0; i < rp::kPetals; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "roulette_petal_%d.png", i);
        eng::Sprite* petal = eng::Sprite::createWithSpriteFrameName(name);
        const eng::Size wheel = m_wheel->getContentSize();
        petal->setAnchorPoint(eng::Vec2(0.5f, 0));
        petal->setPosition(eng::Vec2(wheel.width / 2, wheel.height / 2));
        petal->setRotation(static_cast<float>(i) * kPetalDegrees);
        m_wheel->addChild(petal);
        eng::TextLabel* value = eng::TextLabel::create("", kFont, 30);
        value->setRotation(90);
        const eng::Size size = petal->getContentSize();
        value->setPosition(eng::Vec2(size.width / 2 - 2, size.height / 2 + 35));
        value->enableOutline(label_stroke_color[i], 1.5f);
        petal->addChild(value);
        m_petalLabels.emplace_back(value);
    }
}

void DailyRouletteDialog::initNumber() {
    // A list shorter than the wheel leaves the petals past it empty.
    const std::vector<std::int64_t>& values = rp::valuesOf(m_wheelIndex, isFreeSpin());
    for (size_t i = 0; i < m_petalLabels.size(); ++i) {
        m_petalLabels[i]->setString(i < values.size() ? Util::formatNumber(values[i]) : std::string());
    }
}

// Called when another wheel is chosen. Each text is swapped between growing to 1.3 and shrinking
// back, so the change happens at the peak of the pulse. Petals past the end of the list are
// blanked, or they would keep the previous wheel's values.
void DailyRouletteDialog::resetNumber() {
    showPrice();
    const std::vector<std::int64_t>& values = rp::valuesOf(m_wheelIndex, isFreeSpin());
    for (size_t i = 0; i < m_petalLabels.size(); ++i) {
        const std::string text = i < values.size() ? Util::formatCoins(values[i]) : std::string();
        m_petalLabels[i]->runAction(eng::Sequence::create(
            eng::ScaleTo::create(0.1f, 1.3f), SetTextAction::create(text), eng::ScaleTo::create(0.1f, 1.0f)));
    }
}

void DailyRouletteDialog::showPrice() {
    if (isAutomatic()) return;
    if (isFreeSpin()) {
        setLabel(m_priceLabel.get(), "FREE", 65);
    } else {
        setLabel(m_priceLabel.get(), rp::priceText(m_wheelIndex), 50);
    }
}

// An automatic spin starts by itself here and returns early, so it never gets the arrow, the pay
// buttons or the help bubble. That is why m_arrow and the help nodes can be null later on.
void DailyRouletteDialog::dialogDidAppear() {
    Dialog::dialogDidAppear();
    schedule(&DailyRouletteDialog::updateTime, 1.0f);
    if (isAutomatic()) {
        m_closeButton->setEnabled(false);
        m_closeButton->runAction(eng::FadeOut::create(0.2f));
        m_priceLabel->runAction(eng::FadeOut::create(0.5f));
        autoSpin();
        return;
    }
    m_arrow = eng::Sprite::createWithSpriteFrameName("click_here_arrow.png");
    m_arrow->setPosition(eng::Vec2(280, 380));
    getContentLayer()->addChild(m_arrow.get(), 1);
    m_arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(1.0f, eng::Vec2(50, -20)), eng::MoveBy::create(1.0f, eng::Vec2(-50, 20)))));
    scheduleOnce(&DailyRouletteDialog::setPayBtn, kPayButtonsDelay);
}

// Slides in one button per wheel, numbered down the left side and up the right: wheels 0, 1, 2 sit
// at +100, 0, -100 from the middle and wheels 3, 4, 5 at -100, 0, +100. The check on m_payButtons
// keeps a second call from adding another set.
void DailyRouletteDialog::setPayBtn(float) {
    if (!m_payButtons.empty()) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    eng::Node* content = getContentLayer();
    const bool free = dataCenter()->isFreeRoulette;
    for (int i = 0; i < kWheels; ++i) {
        const bool left = i < 3;
        ZQButton* button =
            ZQButton::create(left ? "roulette_cost_btn.png" : "roulette_cost_reverse_btn.png", true);
        if (!button) return;
        const float y =
            left ? h / 2 + 100 - 100 * static_cast<float>(i) : h / 2 - 100 + 100 * static_cast<float>(i - 3);
        // The anchor is on the edge facing the screen, so a button starts wholly outside the
        // window. The move below brings it in by its width less 100: a left button 260 wide
        // travels 160 and keeps 100 outside.
        button->setAnchorPoint(eng::Vec2(left ? 1.0f : 0.0f, 0.5f));
        button->setPosition(content->convertToNodeSpace(eng::Vec2(left ? 0 : w, y)));
        // The tag carries the wheel's number to onPayBtnClicked(), which subtracts the same base
        // again.
        button->setTag(kPayButtonTag + i);
        button->addTargetWithActionForControlEvents(this, &DailyRouletteDialog::onPayBtnClicked,
                                                    eng::ControlEvent::TouchUpInside);
        content->addChild(button);
        const eng::Size size = button->getContentSize();
        button->runAction(
            eng::MoveBy::create(0.4f, eng::Vec2(left ? size.width - 100 : 100 - size.width, 0)));
        eng::TextLabel* price = eng::TextLabel::create(i == 0 && free ? "FREE" : rp::priceText(i), kFont, 45);
        price->setAnchorPoint(eng::Vec2(left ? 1.0f : 0.0f, 0.5f));
        price->setPosition(eng::Vec2(left ? size.width - 40 : 40, size.height / 2 - 2));
        button->addChild(price, 1);
        // A paid wheel the server sent no values for cannot be chosen.
        if (rp::valuesOf(i, i == 0 && free).empty()) button->setEnabled(false);
        m_payButtons.emplace_back(button);
    }

    // Button 2 is the lowest on the left. It may still be sliding, but it moves only sideways, so
    // its height is already final. This needs at least three wheels.
    const float below = m_payButtons[2]->getPosition().y - 120;
    m_helpBubble = eng::NineSlice::createWithSpriteFrameName("roulette_bubble.png", eng::Rect(154, 44, 1, 1));
    m_helpBubble->setPreferredSize(eng::Size(280, 200));
    m_helpBubble->setPosition(eng::Vec2(150, below));
    // The bubble is mirrored top to bottom; its label, being a child, is mirrored once more below
    // so that the text reads upright.
    m_helpBubble->setScaleY(-1);
    m_helpBubble->setOpacity(0);
    content->addChild(m_helpBubble.get());
    m_helpLabel =
        eng::TextLabel::create("The more expensive wheel you choose, the more chips you will recieve", kFont,
                               35, eng::Size(250, 320));
    m_helpLabel->setColor(eng::Color3B(255, 0, 0));
    m_helpLabel->setScaleY(-1);
    m_helpLabel->setOpacity(0);
    m_helpLabel->setPosition(eng::Vec2(140, 190));
    m_helpBubble->addChild(m_helpLabel.get());
    for (eng::Node* node :
         {static_cast<eng::Node*>(m_helpBubble.get()), static_cast<eng::Node*>(m_helpLabel.get())}) {
        node->runAction(eng::Sequence::create(eng::DelayTime::create(0.4f), eng::FadeTo::create(0.4f, 200)));
    }
}

// The wheel can be changed only while idle. Later on m_wheelIndex belongs to the purchase or spin
// under way and is also handed to the respin offer.
void DailyRouletteDialog::onPayBtnClicked(eng::Ref* sender) {
    if (m_state != kIdle) return;
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    m_wheelIndex = button->getTag() - kPayButtonTag;
    eng::log("index = %d", m_wheelIndex);
    resetNumber();
}

// Counts the shared clock in DataCenter on by one each second. With nextFreeTime 1000 and the
// clock at 998, the first call leaves 1 and changes nothing; the second leaves 0 and makes the
// spin free. The price is refreshed each time, so wheel 0 turns to "FREE" without a tap.
void DailyRouletteDialog::updateTime(float) {
    DataCenter* dc = dataCenter();
    dc->rouletteCurrentTime += 1;
    const std::int64_t left = dc->nextFreeTime - dc->rouletteCurrentTime;
    m_countdown->setString(Util::formatTimeout(left));
    if (!dc->isFreeRoulette && left < 1) {
        m_nextFreeCaption->setVisible(false);
        m_countdown->setVisible(false);
        dc->isFreeRoulette = true;
    }
    showPrice();
}

// A free spin sets the wheel turning at once and asks the server only after kFreeSpinDelay; a paid
// one stands still in kBuying until payFinished() reports. Leaving kIdle is what makes a second
// tap do nothing.
void DailyRouletteDialog::spinAction(eng::Ref*) {
    if (m_state != kIdle) return;
    if (isFreeSpin()) {
        m_state = kAccelerating;
        m_hintBubble->runAction(eng::FadeOut::create(0.5f));
        m_hintLabel->runAction(eng::FadeOut::create(0.5f));
        scheduleOnce(&DailyRouletteDialog::sendSpinRequest, kFreeSpinDelay);
        return;
    }
    // Fading only hides the button; that a tap on it does not close the dialog comes from
    // closeAction(), which dismisses in kIdle alone.
    m_closeButton->runAction(eng::FadeOut::create(0.2f));
    PlatformAPI::buyRoulette(m_wheelIndex, dataCenter()->playerId.c_str());
    m_state = kBuying;
    rp::observe(this, &DailyRouletteDialog::payFinished, &DailyRouletteDialog::payFailed,
                &DailyRouletteDialog::verifyTimeOut);
}

void DailyRouletteDialog::sendSpinRequest(float) {
    forgetRequest();
    m_request = DailyRouletteAPI::create(this);
    if (!m_request) {
        fail();
        return;
    }
    m_request->start();
}

// Cancels before letting go, since the request was created with this dialog as its listener.
void DailyRouletteDialog::forgetRequest() {
    if (m_request) m_request->cancel();
    m_request = nullptr;
}

// Takes only the answer to the current request; one from a request already forgotten is ignored.
// The local reference keeps the answer alive while it is read, after m_request has been cleared.
void DailyRouletteDialog::requestFinished(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    eng::RefPtr<DailyRouletteAPI> answer = m_request;
    m_request = nullptr;
    const int stop = answer->getStopIndex();
    // The stop index is checked before stopAtIndex() computes with it; a bad one would give an
    // angle that belongs to no petal. The free spin is marked as used only after this check, so a
    // refused answer leaves it available.
    if (!answer->isDecoded || !answer->isAccepted() || !rp::isStopIndex(stop)) {
        eng::log("DailyRouletteDialog: the spin answer names no petal (stop index %d)", stop);
        fail();
        return;
    }
    dataCenter()->isFreeRoulette = false;
    m_reward = answer->getReward();
    stopAtIndex(stop);
    eng::Notifier::getInstance()->postNotification("DailyRoulleteSuceed");
}

void DailyRouletteDialog::requestFailed(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    m_request = nullptr;
    fail();
}

// Ends the spin with a connection notice, whatever state it was in. dismiss() may drop the last
// reference to the dialog, so it holds one on itself until the end.
void DailyRouletteDialog::fail() {
    retain();
    ConnectionErrorDialog* notice = ConnectionErrorDialog::create(nullptr);
    if (notice) notice->show();
    rp::stopObserving(this);
    // Going back to kIdle with no speed stops the wheel even if a free spin had already set it
    // turning.
    m_state = kIdle;
    m_speed = 0;
    dismiss();
    release();
}

void DailyRouletteDialog::fadeOutControls() {
    m_closeButton->setEnabled(false);
    m_closeButton->runAction(eng::FadeTo::create(0.2f, 0));
    if (m_arrow) m_arrow->runAction(eng::FadeTo::create(0.2f, 0));
    m_priceLabel->runAction(eng::FadeTo::create(0.5f, 0));
    for (eng::Node* node :
         {static_cast<eng::Node*>(m_hintBubble.get()), static_cast<eng::Node*>(m_hintLabel.get()),
          static_cast<eng::Node*>(m_helpBubble.get()), static_cast<eng::Node*>(m_helpLabel.get())}) {
        // The help nodes exist only once setPayBtn() has run, so they may still be null.
        if (node) node->runAction(eng::FadeTo::create(0.3f, 0));
    }
}

// Accepted only while a purchase is awaited. The result is stored where an automatic spin keeps
// its own, so from here on both take the same path through autoSpin(). A payload of another type
// counts as a failure, like a stop index that names no petal.
void DailyRouletteDialog::payFinished(eng::Ref* payload) {
    eng::log("DailyRouletteDialog::payFinished");
    if (m_state != kBuying) return;
    // The purchase is over: a late failure report must not stop a spinning wheel.
    rp::stopObserving(this);
    auto* pay = dynamic_cast<ZQRoulettePayData*>(payload);
    if (!pay || !rp::isStopIndex(pay->stopIndex)) {
        eng::log("DailyRouletteDialog: the purchase names no petal (stop index %d)",
                 pay ? pay->stopIndex : 0);
        fail();
        return;
    }
    fadeOutControls();
    m_autoStopIndex = pay->stopIndex;
    m_reward = pay->reward;
    autoSpin();
}

// Puts the dialog back to where it was before the purchase, so the player can try again or close
// it.
void DailyRouletteDialog::payFailed(eng::Ref*) {
    eng::log("payFailed");
    if (m_state != kBuying) return;
    m_state = kIdle;
    m_closeButton->runAction(eng::FadeIn::create(0.2f));
}

// The state stays kBuying, so payFinished() still accepts the purchase if it is confirmed after
// the notice. Until then the wheel can be neither spun nor closed.
void DailyRouletteDialog::verifyTimeOut(eng::Ref*) {
    eng::log("verifyTimeOut");
    rp::stopObserving(this);
    scheduleOnce(&DailyRouletteDialog::showTimeOutDialog, rp::kNoticeDelay);
}

void DailyRouletteDialog::showTimeOutDialog(float) {
    rp::showVerifyNotice(this, &DailyRouletteDialog::payFinished, &DailyRouletteDialog::verifyTimeOut);
}

// The result is known already, but the wheel first turns for a random 3.00 to 4.99 seconds. A
// random number of 1250 gives 1250 % 200 + 300 = 350, so 3.5 seconds.
void DailyRouletteDialog::autoSpin() {
    m_state = kAccelerating;
    const float delay = static_cast<float>(Util::randNum() % 200u + 300u) / 100.0f;
    scheduleOnce(&DailyRouletteDialog::autoSpinStop, delay);
}

void DailyRouletteDialog::autoSpinStop(float) {
    eng::log("stopAtIndex %d", m_autoStopIndex);
    stopAtIndex(m_autoStopIndex);
}

// Stop indexes count from 1, petals from 0. Turning the wheel on by the rest of the circle brings
// the petal to the top: index 1 gives 360, index 2 gives 337.5 and index 16 gives 22.5. The result
// may arrive while the wheel is still speeding up, so updateStop() is polled each frame instead of
// braking at once.
void DailyRouletteDialog::stopAtIndex(int index) {
    m_targetAngle = 360.0f - static_cast<float>(index - 1) * kPetalDegrees;
    schedule(&DailyRouletteDialog::updateStop, 0);
}

// Braking may begin only from full speed, because kBrakingDistance is a fixed number of degrees.
// Once the state has moved on, the poll has done its work and removes itself.
void DailyRouletteDialog::updateStop(float) {
    if (m_state != kFullSpeed) return;
    m_state = kSeekingBrake;
    unschedule(&DailyRouletteDialog::updateStop);
}

void DailyRouletteDialog::draw() {
    Dialog::draw();
    step();
}

// The wheel first moves with the speed of the previous frame, then the state decides the next
// speed. Idle frames only keep the spin button in line with the lock; kBuying and kLanded leave
// the wheel where it is.
void DailyRouletteDialog::step() {
    if (m_state == kIdle) m_spinButton->setEnabled(!dataCenter()->isRouletteLocked);
    if (m_state == kIdle || m_state == kBuying || m_state == kLanded) return;
    m_rotation = static_cast<float>(std::fmod(static_cast<double>(m_rotation) + m_speed, 360.0));
    m_wheel->setRotation(m_rotation);
    switch (m_state) {
        case kAccelerating:
            m_speed = stepped(m_speed, kSpeedStep);
            if (m_speed >= kMaxSpeed) {
                m_speed = kMaxSpeed;
                m_state = kFullSpeed;
            }
            break;
        case kSeekingBrake: {
            // The angle where the wheel would come to rest if it braked now. kBrakingDistance must
            // match what is covered while the speed falls from kMaxSpeed to 0 in steps of 0.1, so
            // neither can be changed alone.
            const double e = std::fmod(static_cast<double>(m_rotation) + kBrakingDistance, 360.0);
            bool brake;
            // A target of 360 lies where the angle wraps, so a rest at 357 and one at 3 both count
            // as near. For other petals the plain difference is enough, as their targets stay at
            // least 22.5 away from the wrap.
            if (std::fabs(m_targetAngle - 360.0f) < 0.0001f) {
                brake = std::fabs(e - 360.0) < 5 || std::fabs(e) < 5;
            } else {
                // The window is 10 degrees wide. A wheel that moved further than that in one frame
                // could jump over it and would have to come round again.
                brake = std::fabs(e - m_targetAngle) < 5;
            }
            if (brake) m_state = kBraking;
            break;
        }
        case kBraking:
            m_speed = stepped(m_speed, -kSpeedStep);
            if (m_speed <= 0) {
                m_state = kSettling;
                float settle = m_targetAngle;
                // Picks the nearer side of the wrap. From a rest at 3 the wheel goes back at -0.2
                // a frame; aiming at 360 it would rush through almost a whole turn at 23.8 a
                // frame.
                if (std::fabs(m_targetAngle - 360.0f) < 0.0001f) settle = m_rotation < 180 ? 0.0f : 360.0f;
                eng::log("rotation = %.2f", static_cast<double>(m_rotation));
                // May be negative when the wheel came to rest past the petal. For a target of
                // 337.5, a rest at 334.5 gives +0.2 a frame and one at 340.5 gives -0.2.
                m_speed = (settle - m_rotation) / kSettleFrames;
                eng::log("BONUSE speed = %.2f", static_cast<double>(m_speed));
            }
            break;
        case kSettling:
            // Lands from the target up to just under 1 degree past it. Coming from below, the
            // remainder is close to 360 until the target is reached; coming from above, it shrinks
            // under 1 shortly before. The exact angle is then set, which removes what is left.
            if (std::fabs(std::fmod(static_cast<double>(m_rotation) + 360.0 - m_targetAngle, 360.0)) < 1) {
                m_speed = 0;
                m_state = kLanded;
                m_rotation = m_targetAngle;
                m_wheel->setRotation(m_rotation);
                onRouletteStoped();
            }
            break;
        default:
            break;
    }
}

// Reached once per spin, as kLanded ends the stepping. The coins count up for 2 seconds and the
// respin offer follows 5 seconds after landing, which leaves about 3 to read the sum.
void DailyRouletteDialog::onRouletteStoped() {
    m_coinLabel->runAction(NumberTo::create(kCountSeconds, m_reward));
    eng::Notifier::getInstance()->postNotification("updateAccount");
    scheduleOnce(&DailyRouletteDialog::openRespin, kRespinDelay);
}

// The dialog holds a reference on itself because m_reward and m_wheelIndex are still read after
// dismiss(), which may have released it.
void DailyRouletteDialog::openRespin(float) {
    retain();
    dismiss();
    RouletteRespinDialog* offer = RouletteRespinDialog::create(m_reward, m_wheelIndex);
    if (offer) offer->show();
    release();
}

void DailyRouletteDialog::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    if (m_state == kIdle) dismiss();
}

// Drops each timer, observer and request that could still call into the dialog once it has left
// the scene. A timer added to this class belongs in this list as well.
void DailyRouletteDialog::onExit() {
    unschedule(&DailyRouletteDialog::updateTime);
    unschedule(&DailyRouletteDialog::updateStop);
    unschedule(&DailyRouletteDialog::sendSpinRequest);
    unschedule(&DailyRouletteDialog::setPayBtn);
    unschedule(&DailyRouletteDialog::autoSpinStop);
    unschedule(&DailyRouletteDialog::showTimeOutDialog);
    unschedule(&DailyRouletteDialog::openRespin);
    rp::stopObserving(this);
    forgetRequest();
    Dialog::onExit();
}
