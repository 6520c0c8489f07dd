/*
 * Builds the machine's bottom bar and turns touches into delegate calls, while its displays read
 * level, experience and coins from the shared DataCenter at each refresh. init creates every
 * control and hooks up the handlers, and putOn must follow it, since the lobby button, reel-area
 * button and bet list have no parent until then. Holds work by a one-shot timer started on touch
 * down: the timer performs the long action, and a release before it fires performs the short one.
 * Three fields steer the rest: m_showType says which main button the reel area stands in for,
 * m_betHeld keeps the total-bet button off, and m_stopped silences the handlers and the unlock
 * calls.
 */
#include "classic_slots/template/SlotsBottomBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Value.h"
#include "classic_slots/celebrations/LevelDiamond.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";
const eng::Color3B kBlack(0, 0, 0);
// The level bar fills towards a new experience after this wait, over this time.
constexpr float kExpWait = 1.0f;
constexpr float kExpFill = 0.7f;
constexpr float kCreditsCount = 2.0f;
// Derived from kHoldMs (1000 / 1000 = 1 second) so that the timers and the release handlers, which
// compare in milliseconds, agree on where a press becomes a hold.
constexpr float kHoldSeconds = static_cast<float>(SlotsBottomBar::kHoldMs / 1000);

DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

void playClick() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

// The main buttons: the same picture for enabled and disabled, so only a press darkens.
ZQButton* mainButton(const char* frame) {
    eng::Dictionary* images = eng::Dictionary::create();
    images->set("normal", eng::String::create(frame));
    images->set("disable", eng::String::create(frame));
    return ZQButton::create(images, true);
}

std::string levelText() {
    // The longest int takes 11 characters, so with "LV " and the terminator the text needs at most
    // 15 of the 32 bytes.
    char level[32];
    snprintf(level, sizeof level, "LV %d", dc()->level);
    return level;
}

}  // namespace

SlotsBottomBar* SlotsBottomBar::create(SlotsBottomBarDelegate* delegate, BetRangeViewDelegate* betDelegate,
                                       int lines) {
    return eng::create<SlotsBottomBar>(delegate, betDelegate, lines);
}

bool SlotsBottomBar::init(SlotsBottomBarDelegate* delegate, BetRangeViewDelegate* betDelegate, int lines) {
    if (!initWithSpriteFrameName("bottom_bar_bg.png")) return false;
    m_delegate = delegate;
    // Anchored at the middle of its bottom edge, so y 0 puts the bar's lower edge on the layer's
    // lower edge.
    setAnchorPoint(eng::Vec2(0.5f, 0));
    setPosition(eng::Vec2(480, 0));

    m_spinButton = mainButton("spin_button.png");
    m_autoSpinButton = mainButton("auto_spin_button.png");
    m_stopButton = mainButton("stop_button.png");
    m_freeSpinButton = mainButton("free_spin_button.png");
    // The four main buttons lie on the same spot, which works because setMainButtonsVisible leaves
    // only one of them visible.
    for (ZQButton* button :
         {m_spinButton.get(), m_autoSpinButton.get(), m_stopButton.get(), m_freeSpinButton.get()}) {
        if (!button) return false;
        button->setPosition(eng::Vec2(880, 60));
        addChild(button);
    }
    // m_showType already starts as ShowTypeSpin, so only the visibility has to be brought in line
    // with it here.
    setMainButtonsVisible(m_spinButton.get());

    // The count and the halo are children of the free-spin button, so they appear and vanish with
    // it and need no handling of their own. For a button of 150 by 100 the count stands at (73,
    // 70).
    const eng::Size freeSize = m_freeSpinButton->getPreferredSize();
    m_freeSpinLabel = eng::TextLabel::create("", kFont, 44);
    m_freeSpinLabel->setPosition(eng::Vec2(freeSize.width / 2 - 2, freeSize.height - 30));
    m_freeSpinButton->addChild(m_freeSpinLabel.get());
    eng::Sprite* halo = eng::Sprite::createWithSpriteFrameName("free_spin_button_halo.png");
    halo->setPosition(eng::Vec2(freeSize.width / 2, freeSize.height / 2));
    m_freeSpinButton->addChild(halo);

    eng::Sprite* winBg = eng::Sprite::createWithSpriteFrameName("win_bg.png");
    winBg->setPosition(eng::Vec2(668, 57));
    addChild(winBg);
    const eng::Size winBgSize = winBg->getContentSize();
    m_winLabel = NumberLabel::create(0, kFont, 50, "$ ", "", NumberFormatOriginal);
    m_winLabel->setColor(kBlack);
    // The label's box is 30 narrower than its background, which leaves a margin of 15 at each side
    // of the centred win.
    m_winLabel->setLabelSize(eng::Size(winBgSize.width - 30, winBgSize.height));
    m_winLabel->setPosition(eng::Vec2(winBgSize.width / 2, winBgSize.height / 2 + 15));
    winBg->addChild(m_winLabel.get());

    m_totalBetButton = ZQButton::create("total_bet_button.png", true);
    if (!m_totalBetButton) return false;
    m_totalBetButton->setPosition(eng::Vec2(457, 40));
    addChild(m_totalBetButton.get());
    m_totalBetLabel = eng::TextLabel::create("", kFont, 28);
    m_totalBetLabel->setColor(kBlack);
    m_totalBetLabel->setPosition(eng::Vec2(442, 48));
    // The bet text is a sibling of the button, not its child, so it needs the higher z-order to
    // stay above the button's picture.
    addChild(m_totalBetLabel.get(), 1);

    m_paytableButton = ZQButton::create("paytable_button.png", true);
    if (!m_paytableButton) return false;
    m_paytableButton->setPosition(eng::Vec2(457, 90));
    addChild(m_paytableButton.get());

    eng::Sprite* creditBg = eng::Sprite::createWithSpriteFrameName("credit_bg.png");
    creditBg->setPosition(eng::Vec2(175, 40));
    addChild(creditBg);
    // Starts at the current balance, so the label has nothing to count when the bar first appears;
    // later changes go through showCredits.
    m_creditsLabel = NumberLabel::create(dc()->getCoin(), kFont, 28, "$ ", "", NumberFormatOriginal);
    m_creditsLabel->setColor(kBlack);
    m_creditsLabel->setHorizontalAlignment(eng::TextHAlignment::Center);
    m_creditsLabel->setPosition(
        eng::Vec2(creditBg->getContentSize().width / 2, creditBg->getContentSize().height / 2 + 10));
    creditBg->addChild(m_creditsLabel.get());

    eng::Sprite* levelBg = eng::Sprite::createWithSpriteFrameName("level_progress_bg.png");
    levelBg->setPosition(eng::Vec2(175, 90));
    addChild(levelBg);
    const eng::Size levelSize = levelBg->getContentSize();
    m_levelLabel = eng::TextLabel::create(levelText(), kFont, 28);
    m_levelLabel->setPosition(eng::Vec2(levelSize.width - 40, levelSize.height / 2));
    levelBg->addChild(m_levelLabel.get(), 1);
    m_levelProgress = eng::ProgressBar::create(eng::Sprite::createWithSpriteFrameName("level_progress.png"));
    // A bar with its midpoint at x 0 and a change rate of (1, 0) grows from left to right and
    // keeps its full height; the percentage alone then decides how much of the picture shows.
    m_levelProgress->setType(eng::ProgressBar::Type::Bar);
    m_levelProgress->setMidpoint(eng::Vec2(0, 0));
    m_levelProgress->setBarChangeRate(eng::Vec2(1, 0));
    m_levelProgress->setPercentage(levelPercent());
    m_levelProgress->setPosition(eng::Vec2(levelSize.width / 2, levelSize.height / 2));
    levelBg->addChild(m_levelProgress.get());
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("bottom_level_star.png");
    star->setPosition(eng::Vec2(5, star->getContentSize().height / 2));
    levelBg->addChild(star);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // These three controls are only created and sized here. They belong on the scene and not on
    // the bar, so the members keep them until putOn gives them a parent.
    m_reelAreaButton = ZQButton::create();
    m_lobbyButton = ZQButton::create("to_lobby_button.png", true);
    m_betRangeView = BetRangeView::create(lines);
    if (!m_reelAreaButton || !m_lobbyButton || !m_betRangeView) return false;
    m_reelAreaButton->setPreferredSize(eng::Size(800, 400));
    m_reelAreaButton->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    const eng::Size lobby = m_lobbyButton->getContentSize();
    m_lobbyButton->setPosition(
        eng::Vec2(win.width - lobby.width / 2 - 20, win.height - lobby.height / 2 - 15));
    // Bet choices go straight from the list to this delegate and do not pass through the bar's own
    // handlers.
    m_betRangeView->setDelegate(betDelegate);
    // Comes last because listen uses each button without a null check; every one has been created
    // and tested by now.
    listen();
    return true;
}

bool SlotsBottomBar::putOn(eng::Node* scene, eng::Node* layer) {
    // At z-order -1 the tap area lies behind the scene's other children of z-order 0 and up, so it
    // takes no place in front of the real buttons.
    scene->addChild(m_reelAreaButton.get(), -1);
    // Everything below the bar's top edge is clipped, so the bet list rises out of the bar.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The layer's y 70 is turned into world coordinates, as the clip's rectangle is given in them.
    // With the layer at the world origin, the list shows only from y 70 upwards.
    const eng::Vec2 clipOrigin = layer->convertToWorldSpace(eng::Vec2(0, 70));
    eng::ClipNode* clip =
        eng::ClipNode::createWithRect(eng::Rect(clipOrigin.x, clipOrigin.y, win.width, win.height));
    if (!clip) return false;
    // The clip's z-order of 3 puts an open bet list over the lobby button, which is added at 1.
    scene->addChild(clip, 3);
    clip->addChild(m_betRangeView.get(), 2);
    layer->addChild(this);
    scene->addChild(m_lobbyButton.get(), 1);
    return true;
}

void SlotsBottomBar::listen() {
    using eng::ControlEvent::DragEnter;
    using eng::ControlEvent::DragOutside;
    using eng::ControlEvent::TouchCancel;
    using eng::ControlEvent::TouchDown;
    using eng::ControlEvent::TouchUpInside;
    using eng::ControlEvent::TouchUpOutside;
    // The ways a press can end or leave the button without a release inside it; they share one
    // handler, which just cancels the pending hold.
    const unsigned others = TouchUpOutside | DragOutside | TouchCancel;
    m_reelAreaButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::bgSpinAction, TouchUpInside);
    // Controls without a long press act on touch down. Those with one must wait for the release,
    // because only then is it known whether the press was short.
    m_lobbyButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::lobbyAction, TouchDown);
    // DragEnter is handled like a new touch, so a finger that slides off after 0.8 seconds and
    // comes back has to hold for the full second again.
    m_spinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchDownSpinAction,
                                                      TouchDown | DragEnter);
    m_spinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchUpInsideSpinAction,
                                                      TouchUpInside);
    m_spinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchOtherSpinAction, others);
    m_autoSpinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchDownAutoSpinAction,
                                                          TouchDown | DragEnter);
    m_autoSpinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchUpInsideAutoSpinAction,
                                                          TouchUpInside);
    m_autoSpinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchOtherAutoSpinAction,
                                                          others);
    m_stopButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::stopAction, TouchDown);
    m_freeSpinButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::freeSpinAction, TouchDown);
    m_totalBetButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchDownTotalBetAction,
                                                          TouchDown | DragEnter);
    m_totalBetButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchUpInsideTotalBetAction,
                                                          TouchUpInside);
    m_totalBetButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::touchOtherTotalBetAction,
                                                          others);
    m_paytableButton->addTargetWithActionForControlEvents(this, &SlotsBottomBar::helpAction, TouchDown);
}

void SlotsBottomBar::stop() {
    if (m_stopped) return;
    // Set before anything else is turned off: from here on the handlers return early and
    // unlockSpin, unlockFreeSpin and releaseBet can no longer switch a control on.
    m_stopped = true;
    // A finger may still be down at this moment, and its hold timer would otherwise fire after the
    // stop.
    unschedule(&SlotsBottomBar::autoSpinBegin);
    unschedule(&SlotsBottomBar::autoSpinEnd);
    unschedule(&SlotsBottomBar::showBetRangeLater);
    for (ZQButton* control :
         {m_spinButton.get(), m_autoSpinButton.get(), m_stopButton.get(), m_freeSpinButton.get(),
          m_totalBetButton.get(), m_paytableButton.get(), m_lobbyButton.get(), m_reelAreaButton.get()}) {
        if (control) control->setEnabled(false);
    }
}

// --- main button and locks

void SlotsBottomBar::setMainButtonsVisible(ZQButton* shown) {
    for (ZQButton* button :
         {m_spinButton.get(), m_autoSpinButton.get(), m_stopButton.get(), m_freeSpinButton.get()}) {
        // Compares pointers, so passing one of the four shows it and hides the other three.
        // Enabled states and m_showType are untouched; the show methods set the type themselves.
        button->setVisible(button == shown);
    }
}

void SlotsBottomBar::showSpin() {
    m_showType = ShowTypeSpin;
    setMainButtonsVisible(m_spinButton.get());
}

void SlotsBottomBar::showAutoSpin() {
    m_showType = ShowTypeAutoSpin;
    setMainButtonsVisible(m_autoSpinButton.get());
}

void SlotsBottomBar::showStop() {
    m_showType = ShowTypeStop;
    setMainButtonsVisible(m_stopButton.get());
}

void SlotsBottomBar::showFreeSpin() {
    m_showType = ShowTypeFreeSpin;
    setMainButtonsVisible(m_freeSpinButton.get());
}

void SlotsBottomBar::lockSpin() {
    // Needs no stopped check, as it only switches controls off. The free-spin, auto-spin and stop
    // buttons keep their state.
    m_spinButton->setEnabled(false);
    m_totalBetButton->setEnabled(false);
    m_paytableButton->setEnabled(false);
}

void SlotsBottomBar::unlockSpin() {
    // The scene may ask for an unlock after the bar was stopped; ignoring it keeps the controls
    // off for good.
    if (m_stopped) return;
    m_spinButton->setEnabled(true);
    // While auto-spin holds the bet, spinning can be unlocked without letting the player change
    // the bet.
    m_totalBetButton->setEnabled(!m_betHeld);
    m_paytableButton->setEnabled(true);
}

void SlotsBottomBar::lockFreeSpin() {
    m_freeSpinButton->setEnabled(false);
}

void SlotsBottomBar::unlockFreeSpin() {
    if (!m_stopped) m_freeSpinButton->setEnabled(true);
}

void SlotsBottomBar::setFreeSpinNumber(int n) {
    m_freeSpinLabel->setString(std::to_string(n));
}

void SlotsBottomBar::holdBet() {
    // Set before the list is dismissed, because dismissBetRange enables the total-bet button
    // unless this flag is up.
    m_betHeld = true;
    // A press already under way on the total-bet button would otherwise open the list after the
    // hold began.
    unschedule(&SlotsBottomBar::showBetRangeLater);
    if (m_isShowBetRange) dismissBetRange();
    // Still needed when the list was closed, since dismissBetRange has then not run and the button
    // may be on.
    m_totalBetButton->setEnabled(false);
}

void SlotsBottomBar::releaseBet() {
    m_betHeld = false;
    // Copies the spin button's state instead of simply enabling: if lockSpin is in force, the bet
    // button stays off until unlockSpin turns both on.
    if (!m_stopped) m_totalBetButton->setEnabled(m_spinButton->isEnabled());
}

// --- displays

void SlotsBottomBar::showTotalBet(std::int64_t total) {
    m_totalBetLabel->setString(Util::formatNumber(total));
}

void SlotsBottomBar::showWin(std::int64_t value, bool animate, float seconds) {
    m_winLabel->setNumber(value, animate, seconds);
}

void SlotsBottomBar::showCredits() {
    m_creditsLabel->setNumber(dc()->getCoin(), true, kCreditsCount);
}

float SlotsBottomBar::levelPercent() {
    const DataCenter* d = dc();
    // Without a positive goal there is nothing to divide by, so the bar reads as empty.
    if (d->level_max_xp <= 0) return 0;
    // The division is done in double, which avoids integer truncation: 150 of 600 gives 25.
    // Experience past the goal, such as 700 of 600, gives about 116.7 and is clamped to 100.
    const double percent = static_cast<double>(d->experience) / static_cast<double>(d->level_max_xp) * 100;
    return static_cast<float>(std::clamp(percent, 0.0, 100.0));
}

void SlotsBottomBar::showLevelProgress() {
    // Stops a fill still running or waiting, which would otherwise move the bar away from the
    // value set here.
    m_levelProgress->stopAllActions();
    m_levelProgress->setPercentage(levelPercent());
}

void SlotsBottomBar::fillLevelProgress() {
    m_levelProgress->stopAllActions();
    // The target is worked out now, not when the wait ends, so experience gained in the meantime
    // needs another call. The fill is complete 1.7 seconds after the call.
    m_levelProgress->runAction(eng::Sequence::create(eng::DelayTime::create(kExpWait),
                                                     eng::ProgressTo::create(kExpFill, levelPercent())));
}

void SlotsBottomBar::showLevel() {
    m_levelLabel->setString(levelText());
    m_levelProgress->stopAllActions();
    // With level_up set the bar is emptied, so a following fillLevelProgress grows it from 0 and
    // not from the old level's percentage.
    m_levelProgress->setPercentage(dc()->level_up ? 0 : levelPercent());
}

void SlotsBottomBar::showLevelAnim(int bet) {
    const std::vector<int>& bets = dc()->denominations;
    // A bet that is not in the list keeps index 0 and gets the smallest shower; if a value occurs
    // twice, the last place counts.
    int index = 0;
    for (size_t i = 0; i < bets.size(); ++i) {
        if (bets[i] == bet) index = static_cast<int>(i);
    }
    // The diamonds fly over everything on the bar's layer.
    eng::Node* layer = getParent();
    // The diamonds are added to the bar's parent, so before putOn there is nowhere to put them and
    // the call does nothing.
    if (!layer) return;
    // Two diamonds for each step up the bet list: with bets 10, 20 and 50, a bet of 50 has index 2
    // and gets 6 diamonds.
    const int count = 2 * (index + 1);
    const eng::Vec2 spin = m_spinButton->getPosition();
    const eng::Vec2 level = m_levelLabel->getPosition();
    for (int k = 0; k < count; ++k) {
        LevelDiamond* diamond = LevelDiamond::create();
        if (!diamond) continue;
        // For a non-negative random number the scale is 0.4, 0.5 or 0.6.
        diamond->setScale(static_cast<float>(Util::randNum() % 3) / 10 + 0.4f);
        layer->addChild(diamond, 11);
        // Each start is scattered by less than 30 to either side of the spin button's position, so
        // the diamonds do not leave from a single point.
        const float dx = static_cast<float>(Util::randNum() % 30) * (Util::randNum() % 2 ? 1 : -1);
        const float dy = static_cast<float>(Util::randNum() % 30) * (Util::randNum() % 2 ? 1 : -1);
        const eng::Vec2 start(spin.x + dx, spin.y + dy);
        const eng::Vec2 p(level.x - 250, level.y + 70);
        const eng::Vec2 end(p.x - 7, p.y + 17);
        // The two control points are drawn afresh for each diamond, the first at x 360 or less and
        // the second at 360 or more, which spreads the paths apart.
        const eng::Vec2 control1(360.0f - static_cast<float>(Util::randNum() % 200), 200);
        const eng::Vec2 control2(static_cast<float>(Util::randNum() % 200) + 360, -80);
        const float duration = static_cast<float>(Util::randNum() % 5) * 0.1f + 1.5f;
        // The last argument grows by 0.1 per diamond, so six of them get 0 to 0.5, while each
        // duration lies between 1.5 and 1.9.
        diamond->move(start, p, control1, control2, end, duration, static_cast<float>(k) / 10);
    }
}

// --- bet list

void SlotsBottomBar::showBetRange() {
    // Updated before the delegate is called, so a delegate that asks isShowBetRange gets the new
    // state.
    m_isShowBetRange = true;
    // Opening and closing each cancel the list's running actions first, so a quick change of mind
    // does not leave two movements competing.
    m_betRangeView->stopAllActions();
    m_betRangeView->showBetRange();
    // The button stays off while the list is open; dismissBetRange is what turns it on again.
    m_totalBetButton->setEnabled(false);
    if (m_delegate) m_delegate->onBetRangeToggled();
    showBetButtonArrow(false);
}

void SlotsBottomBar::dismissBetRange() {
    m_isShowBetRange = false;
    // The list can also be dismissed while the bet is held or after the stop, and in both cases
    // the button must stay off.
    m_totalBetButton->setEnabled(!m_betHeld && !m_stopped);
    m_betRangeView->stopAllActions();
    m_betRangeView->dismissBetRange();
    if (m_delegate) m_delegate->onBetRangeToggled();
    showBetButtonArrow(true);
}

void SlotsBottomBar::showBetButtonArrow(bool closed) {
    const char* picture = closed ? "total_bet_button.png" : "total_bet_button_close.png";
    eng::Dictionary* images = eng::Dictionary::create();
    // Both states get the same picture because showBetRange disables the button while the list is
    // open; the closing picture has to show on a disabled button too.
    images->set("normal", eng::String::create(picture));
    images->set("disable", eng::String::create(picture));
    m_totalBetButton->setBackgroundImage(images, true);
}

void SlotsBottomBar::touchDownTotalBetAction(eng::Ref*) {
    if (m_stopped) return;
    m_totalBetTouchTime = Util::getCurrentTime();
    // Dropped before it is scheduled again, so that a DragEnter after the first touch restarts the
    // wait.
    unschedule(&SlotsBottomBar::showBetRangeLater);
    scheduleOnce(&SlotsBottomBar::showBetRangeLater, kHoldSeconds);
}

// No stopped or held check is made here, since stop and holdBet both drop this timer before it can
// fire.
void SlotsBottomBar::showBetRangeLater(float) {
    showBetRange();
}

void SlotsBottomBar::touchUpInsideTotalBetAction(eng::Ref*) {
    if (m_stopped) return;
    playClick();
    showBetRange();
    // A short press has opened the list already, so the timer must go or it would open the list a
    // second time.
    unschedule(&SlotsBottomBar::showBetRangeLater);
}

void SlotsBottomBar::touchOtherTotalBetAction(eng::Ref*) {
    unschedule(&SlotsBottomBar::showBetRangeLater);
}

// --- spin, auto-spin and the reel area

void SlotsBottomBar::touchDownSpinAction(eng::Ref*) {
    if (m_stopped) return;
    m_spinTouchTime = Util::getCurrentTime();
    unschedule(&SlotsBottomBar::autoSpinBegin);
    scheduleOnce(&SlotsBottomBar::autoSpinBegin, kHoldSeconds);
}

void SlotsBottomBar::autoSpinBegin(float) {
    // If the coins do not cover a spin, auto-spin does not begin and the spin button stays as it
    // is; the delegate has then made its offer.
    if (m_stopped || !m_delegate->checkCoinsEnoughAndShowBuy()) return;
    SoundManager::getInstance()->playSound("sound/bee", false);
    m_delegate->onStartAutoSpin();
    // Runs after the delegate's call, so the auto-spin button is what shows even if the delegate
    // changed the main button while starting.
    showAutoSpin();
}

void SlotsBottomBar::touchUpInsideSpinAction(eng::Ref*) {
    // Placed before the stopped check, as a release must cancel the hold in every case.
    unschedule(&SlotsBottomBar::autoSpinBegin);
    if (m_stopped) return;
    const double held = static_cast<double>(Util::getCurrentTime() - m_spinTouchTime);
    // A touch time below 1 means no press was recorded, as the field starts at -1. A press of 1000
    // ms or more belongs to autoSpinBegin: 300 ms spins once, 1200 ms does nothing here.
    if (m_spinTouchTime < 1 || held >= kHoldMs) return;
    // Runs even when the list is closed, so the delegate gets onBetRangeToggled on each short
    // press of spin.
    dismissBetRange();
    SoundManager::getInstance()->playSpin();
    if (m_delegate->checkCoinsEnoughAndShowBuy()) m_delegate->onSpin();
}

void SlotsBottomBar::touchOtherSpinAction(eng::Ref*) {
    unschedule(&SlotsBottomBar::autoSpinBegin);
}

void SlotsBottomBar::touchDownAutoSpinAction(eng::Ref*) {
    if (m_stopped) return;
    m_autoSpinTouchTime = Util::getCurrentTime();
    unschedule(&SlotsBottomBar::autoSpinEnd);
    scheduleOnce(&SlotsBottomBar::autoSpinEnd, kHoldSeconds);
}

void SlotsBottomBar::autoSpinEnd(float) {
    // Unlike the start of auto-spin, the end asks for no coins check: stopping must work with an
    // empty balance.
    if (m_stopped) return;
    SoundManager::getInstance()->playSound("sound/bee", false);
    m_delegate->onStopAutoSpin();
    showSpin();
}

void SlotsBottomBar::touchUpInsideAutoSpinAction(eng::Ref*) {
    unschedule(&SlotsBottomBar::autoSpinEnd);
    if (m_stopped) return;
    const double held = static_cast<double>(Util::getCurrentTime() - m_autoSpinTouchTime);
    // The mirror of the spin button's release: a short press is passed on as onAutoSpin, while a
    // held one was already dealt with by autoSpinEnd.
    if (m_autoSpinTouchTime >= 1 && held < kHoldMs) m_delegate->onAutoSpin();
}

void SlotsBottomBar::touchOtherAutoSpinAction(eng::Ref*) {
    unschedule(&SlotsBottomBar::autoSpinEnd);
}

void SlotsBottomBar::bgSpinAction(eng::Ref*) {
    if (m_stopped) return;
    // First finds the button the tap stands for, then acts only if that button could be pressed
    // itself. So lockSpin and lockFreeSpin block taps on the reels as well, without the reel area
    // being disabled.
    ZQButton* shown = nullptr;
    switch (m_showType) {
        case ShowTypeSpin:
            shown = m_spinButton.get();
            break;
        case ShowTypeAutoSpin:
            shown = m_autoSpinButton.get();
            break;
        case ShowTypeStop:
            shown = m_stopButton.get();
            break;
        case ShowTypeFreeSpin:
            shown = m_freeSpinButton.get();
            break;
        default:
            return;
    }
    if (!shown->isEnabled() || !shown->isVisible()) return;
    switch (m_showType) {
        case ShowTypeSpin:
            if (m_delegate->checkCoinsEnoughAndShowBuy()) m_delegate->onSpin();
            break;
        case ShowTypeAutoSpin:
            m_delegate->onAutoSpin();
            break;
        case ShowTypeStop:
            m_delegate->onStop();
            break;
        // Only ShowTypeFreeSpin can arrive here, because the first switch returned for values
        // outside the four types.
        default:
            m_delegate->onFreeSpin();
            break;
    }
}

void SlotsBottomBar::stopAction(eng::Ref*) {
    if (!m_stopped) m_delegate->onStop();
}

void SlotsBottomBar::freeSpinAction(eng::Ref*) {
    if (!m_stopped) m_delegate->onFreeSpin();
}

void SlotsBottomBar::lobbyAction(eng::Ref*) {
    if (!m_stopped) m_delegate->onToLobby();
}

void SlotsBottomBar::helpAction(eng::Ref*) {
    if (m_stopped) return;
    // The bet list is closed before the delegate is asked for help, so it does not stay open over
    // what the delegate shows.
    dismissBetRange();
    playClick();
    m_delegate->onHelp();
}
