/*
 * Base screen of a classic slot machine: it builds the reel area, bottom bar, bet list and
 * tournament panels, and turns touches into spins, bet changes and dialogs. The game's own rules
 * stay behind hooks such as onSpin, onAutoSpin, onStop, onFreeSpin and onDouble, which the input
 * handlers call after their checks. Coins, experience, level and happy-hour times live in the
 * shared DataCenter, and the labels are redrawn from there after a change. init has to build the
 * bar and bet list before anything sets a bet or a button state. Leaving goes through
 * startLeaving, whose m_leaving flag keeps late callbacks from unlocking controls or resuming
 * steps, and onExit then removes observers and timers.
 */
#include "classic_slots/BasicSlotsScene.h"

#include <algorithm>
#include <cmath>

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "base/Log.h"
#include "base/Value.h"
#include "classic_slots/ClassicSlotsBasicAPI.h"
#include "classic_slots/LevelDiamond.h"
#include "classic_slots/ResUtil.h"
#include "dialog/AdsDialog.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/FirstPaymentDialog.h"
#include "dialog/HappyTimeDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "dialog/RateDialog.h"
#include "dialog/StoreDialog.h"
#include "input/Keypad.h"
#include "match/MatchLayer.h"
#include "match/MatchMgr.h"
#include "match/PromptBox.h"
#include "match/SunmPromptBox.h"
#include "match/TBXQuickMatchLayer.h"
#include "match/TourStartDialog.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "text/TextLabel.h"
#include "ui/ClipNode.h"
#include "ui/LineNode.h"
#include "ui/ProgressBar.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";
const char* const kPayment = "PAYMENT";
const char* const kUpdateAccount = "updateAccount";
const eng::Color3B kBlack(0, 0, 0);
// The level bar fills towards a new experience after this wait, over this time.
constexpr float kExpWait = 1.0f;
constexpr float kExpFill = 0.7f;
// Seconds the credits label takes to count to a new balance.
constexpr float kCreditsCount = 2.0f;

DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

void playClick() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

// The bottom bar's main buttons: the same picture for enabled and disabled, so only a press darkens.
ZQButton* mainButton(const char* frame) {
    eng::Dictionary* images = eng::Dictionary::create();
    images->set("normal", eng::String::create(frame));
    images->set("disable", eng::String::create(frame));
    return ZQButton::create(images, true);
}

// A 960x640 colour layer centred on the window, positioned by its anchor.
eng::ColorLayer* centredLayer() {
    eng::ColorLayer* layer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), 960, 640);
    if (!layer) return nullptr;
    // The layer is placed by its anchor, here the middle, so its 960x640 area stays centred on
    // windows of other sizes. On a 1136x640 window the centre is at (568, 320) and the left edge
    // at x = 88.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->setPosition(eng::Vec2(winSize().width / 2, winSize().height / 2));
    return layer;
}

// The entry of `list` picked by the current wall-clock second among those whose picture is on disk
// and loads; null when none does.
template <class Entry>
const Entry* pickAdvert(const std::vector<Entry>& list) {
    std::vector<const Entry*> onDisk;
    for (const Entry& entry : list) {
        if (eng::FileUtils::getInstance()->isFileExist(PlatformAPI::getExtpath() + entry.imgName)) {
            onDisk.push_back(&entry);
        }
    }
    if (onDisk.empty()) return nullptr;
    // getCurrentTime is in milliseconds, so the division gives whole seconds and the choice moves
    // on by one entry each second. With three pictures on disk, second 100 gives 100 % 3 = 1, the
    // second of them. The modulus needs the empty check above it.
    const std::int64_t second = Util::getCurrentTime() / 1000;
    const Entry* chosen = onDisk[static_cast<size_t>(second % static_cast<std::int64_t>(onDisk.size()))];
    // Loading is tried for the picked entry alone, after the pick. A file that is there but does
    // not load gives null, and checkCoinsEnoughAndShowBuy then goes on to its happy-hour or store
    // dialog.
    if (!eng::TextureCache::getInstance()->addImage(PlatformAPI::getExtpath() + chosen->imgName))
        return nullptr;
    return chosen;
}

}  // namespace

BasicSlotsScene::~BasicSlotsScene() {
    eng::log("~BasicSlotsScene");
    // A prompt that outlives the scene calls nothing of it.
    if (m_rateDialog) m_rateDialog->setCallBack(nullptr);
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

// Builds the scene in order of dependency: layers first, then the bet list, then the bottom bar,
// and at the end the starting bet, which needs both the bet list and the total-bet label. Returns
// false as soon as one of the checked pieces cannot be made.
bool BasicSlotsScene::init() {
    if (!eng::Layer::init()) return false;
    m_cover = nullptr;
    m_isWinFree = m_isWinMoreFree = false;
    m_freeSpinLeft = 0;
    m_quickStop = false;
    m_viewMode = false;
    // -1 stands for "not pressed yet"; the release handlers of the spin and auto-spin buttons
    // ignore a press time below 1.
    m_spinTouchTime = m_autoSpinTouchTime = m_totalBetTouchTime = -1;
    m_status = StatusNormal;
    m_showType = ShowTypeSpin;
    // An empty bet list (the player information has not filled it) bets nothing.
    m_bet = dc()->denominations.empty() ? 0 : dc()->denominations.front();

    eng::FrameCache* frames = eng::FrameCache::getInstance();
    frames->addSpriteFramesWithFile("ui/big_win_anim.plist", "ui/big_win_anim.pvr.ccz");
    frames->addSpriteFramesWithFile("ui/slots_bottom_bar.plist", "ui/slots_bottom_bar.pvr.ccz");

    const eng::Size win = winSize();
    m_bgLayer = centredLayer();
    m_slotsLayer = centredLayer();
    m_lineNode = eng::LineNode::create();
    m_reelAreaButton = ZQButton::create();
    m_topLayer = centredLayer();
    if (!m_bgLayer || !m_slotsLayer || !m_lineNode || !m_reelAreaButton || !m_topLayer) return false;
    addChild(m_bgLayer.get());
    addChild(m_slotsLayer.get());
    addChild(m_lineNode.get());

    // An invisible button over the reels that lets a tap there work as the main button, see
    // bgSpinAction. Its z-order of -1 puts it behind the scene's other children.
    m_reelAreaButton->setPreferredSize(eng::Size(800, 400));
    m_reelAreaButton->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    m_reelAreaButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::bgSpinAction,
                                                          eng::ControlEvent::TouchUpInside);
    addChild(m_reelAreaButton.get(), -1);

    // Everything below the bottom bar's top edge is clipped, so the bet list rises out of the bar.
    const eng::Vec2 clipOrigin = m_bgLayer->convertToWorldSpace(eng::Vec2(0, 70));
    // The rectangle is given in world coordinates, so the point (0, 70) is converted from
    // m_bgLayer after that layer has been positioned and added; converting earlier would miss
    // those offsets.
    eng::ClipNode* clip =
        eng::ClipNode::createWithRect(eng::Rect(clipOrigin.x, clipOrigin.y, win.width, win.height));
    m_betRangeView = BetRangeView::create(getLinesCount());
    if (!clip || !m_betRangeView) return false;
    addChild(clip, 3);
    m_betRangeView->setDelegate(this);
    clip->addChild(m_betRangeView.get(), 2);

    addChild(m_topLayer.get(), 2);
    // Needs m_topLayer, and creates the happy-hour button and label that the lines below use, so
    // it cannot move further down.
    setBottomBar();

    m_lobbyButton = ZQButton::create("to_lobby_button.png", true);
    if (!m_lobbyButton) return false;
    const eng::Size lobby = m_lobbyButton->getContentSize();
    m_lobbyButton->setPosition(
        eng::Vec2(win.width - lobby.width / 2 - 20, win.height - lobby.height / 2 - 15));
    m_lobbyButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::lobbyAction,
                                                       eng::ControlEvent::TouchDown);
    addChild(m_lobbyButton.get(), 1);

    m_happyButton->setVisible(dc()->isHappyTime);
    if (dc()->isHappyTime) {
        // The end time is widened to 64 bits before the subtraction, so the difference is not
        // worked out in a narrower type.
        m_happyLabel->setString(
            Util::formatTimeout(static_cast<std::int64_t>(dc()->happyEndTime) - dc()->serverTime));
    }
    // One tick a second drives both the countdown and the shared server time. It keeps running
    // through startLeaving and ends in onExit.
    schedule(&BasicSlotsScene::happyTimeSchedule, 1.0f);
    // Comes last because it asks m_betRangeView for the bet and writes m_totalBetLabel. It
    // replaces the provisional m_bet taken from the front of the list above.
    setBetIndex(dc()->defaultBetIndex);
    return true;
}

// Fills the bar in its own coordinates, with the bar anchored at its bottom centre on x = 480, the
// middle of the 960-wide top layer. The event wiring at the end relies on all the buttons having
// been created above it.
void BasicSlotsScene::setBottomBar() {
    eng::Sprite* bar = eng::Sprite::createWithSpriteFrameName("bottom_bar_bg.png");
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    bar->setPosition(eng::Vec2(480, 0));
    m_topLayer->addChild(bar);

    m_spinButton = mainButton("spin_button.png");
    m_autoSpinButton = mainButton("auto_spin_button.png");
    m_stopButton = mainButton("stop_button.png");
    m_freeSpinButton = mainButton("free_spin_button.png");
    for (ZQButton* button :
         {m_spinButton.get(), m_autoSpinButton.get(), m_stopButton.get(), m_freeSpinButton.get()}) {
        // The four main buttons share one spot. Which one the player sees is decided by visibility
        // alone, through setMainButtonsVisible.
        button->setPosition(eng::Vec2(880, 60));
        bar->addChild(button);
    }
    // Has to wait until all four buttons exist, because the method touches each of them.
    setMainButtonsVisible(m_spinButton.get());

    const eng::Size freeSize = m_freeSpinButton->getPreferredSize();
    m_freeSpinLabel = eng::TextLabel::create("", kFont, 44);
    m_freeSpinLabel->setPosition(eng::Vec2(freeSize.width / 2 - 2, freeSize.height - 30));
    m_freeSpinButton->addChild(m_freeSpinLabel.get());
    eng::Sprite* halo = eng::Sprite::createWithSpriteFrameName("free_spin_button_halo.png");
    halo->setPosition(eng::Vec2(freeSize.width / 2, freeSize.height / 2));
    m_freeSpinButton->addChild(halo);

    eng::Sprite* winBg = eng::Sprite::createWithSpriteFrameName("win_bg.png");
    winBg->setPosition(eng::Vec2(668, 57));
    bar->addChild(winBg);
    const eng::Size winBgSize = winBg->getContentSize();
    m_winLabel = NumberLabel::create(0, kFont, 50, "$ ", "", NumberFormatOriginal);
    m_winLabel->setColor(kBlack);
    m_winLabel->setLabelSize(eng::Size(winBgSize.width - 30, winBgSize.height));
    m_winLabel->setPosition(eng::Vec2(winBgSize.width / 2, winBgSize.height / 2 + 15));
    winBg->addChild(m_winLabel.get());

    m_totalBetButton = ZQButton::create("total_bet_button.png", true);
    m_totalBetButton->setPosition(eng::Vec2(457, 40));
    bar->addChild(m_totalBetButton.get());
    m_totalBetLabel = eng::TextLabel::create("", kFont, 28);
    m_totalBetLabel->setColor(kBlack);
    m_totalBetLabel->setPosition(eng::Vec2(442, 48));
    bar->addChild(m_totalBetLabel.get(), 1);

    m_paytableButton = ZQButton::create("paytable_button.png", true);
    m_paytableButton->setPosition(eng::Vec2(457, 90));
    bar->addChild(m_paytableButton.get());

    eng::Sprite* creditBg = eng::Sprite::createWithSpriteFrameName("credit_bg.png");
    creditBg->setPosition(eng::Vec2(175, 40));
    bar->addChild(creditBg);
    m_creditsLabel = NumberLabel::create(dc()->getCoin(), kFont, 28, "$ ", "", NumberFormatOriginal);
    m_creditsLabel->setColor(kBlack);
    m_creditsLabel->setHorizontalAlignment(eng::TextHAlignment::Center);
    m_creditsLabel->setPosition(
        eng::Vec2(creditBg->getContentSize().width / 2, creditBg->getContentSize().height / 2 + 10));
    creditBg->addChild(m_creditsLabel.get());

    eng::Sprite* levelBg = eng::Sprite::createWithSpriteFrameName("level_progress_bg.png");
    levelBg->setPosition(eng::Vec2(175, 90));
    bar->addChild(levelBg);
    const eng::Size levelSize = levelBg->getContentSize();
    char level[32];
    snprintf(level, sizeof level, "LV %d", dc()->level);
    m_levelLabel = eng::TextLabel::create(level, kFont, 28);
    m_levelLabel->setPosition(eng::Vec2(levelSize.width - 40, levelSize.height / 2));
    levelBg->addChild(m_levelLabel.get(), 1);
    m_levelProgress = eng::ProgressBar::create(eng::Sprite::createWithSpriteFrameName("level_progress.png"));
    m_levelProgress->setType(eng::ProgressBar::Type::Bar);
    // The midpoint at the left together with a change rate of (1, 0) makes the bar grow from left
    // to right at full height. At 25 percent the left quarter of the picture shows.
    m_levelProgress->setMidpoint(eng::Vec2(0, 0));
    m_levelProgress->setBarChangeRate(eng::Vec2(1, 0));
    m_levelProgress->setPercentage(levelPercent());
    m_levelProgress->setPosition(eng::Vec2(levelSize.width / 2, levelSize.height / 2));
    levelBg->addChild(m_levelProgress.get());
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("bottom_level_star.png");
    star->setPosition(eng::Vec2(5, star->getContentSize().height / 2));
    levelBg->addChild(star);

    m_happyButton = ZQButton::create("ui/happy_time_sale.png", false);
    m_happyButton->setPosition(eng::Vec2(110, 140));
    m_happyButton->setVisible(dc()->isHappyTime);
    bar->addChild(m_happyButton.get(), -1);
    // The text is a placeholder. While no happy hour runs the button around it is hidden, and
    // otherwise init or the next tick of happyTimeSchedule writes the real time left.
    m_happyLabel = eng::TextLabel::create("00:59:59", kFont, 30);
    m_happyLabel->setColor(eng::Color3B(246, 207, 1));
    m_happyLabel->setPosition(eng::Vec2(140, 38));
    m_happyButton->addChild(m_happyLabel.get());

    m_doubleButton = ZQButton::create("ui/double/double_button.png", false);
    m_doubleButton->setPosition(eng::Vec2(668, 130));
    bar->addChild(m_doubleButton.get());
    // The double button starts hidden and disabled, and showDouble brings it out. The call must
    // follow the button's creation.
    dismissDouble();

    using eng::ControlEvent::DragEnter;
    using eng::ControlEvent::DragOutside;
    using eng::ControlEvent::TouchCancel;
    using eng::ControlEvent::TouchDown;
    using eng::ControlEvent::TouchUpInside;
    using eng::ControlEvent::TouchUpOutside;
    // Buttons with a press-and-hold use three groups of events: TouchDown or DragEnter starts the
    // hold timer, TouchUpInside ends it as a tap, and this group cancels it. DragEnter is in the
    // first group so that a finger sliding off and back on starts the hold anew.
    const unsigned others = TouchUpOutside | DragOutside | TouchCancel;
    m_spinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchDownSpinAction,
                                                      TouchDown | DragEnter);
    m_spinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchUpInsideSpinAction,
                                                      TouchUpInside);
    m_spinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchOtherSpinAction, others);
    m_autoSpinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchDownAutoSpinAction,
                                                          TouchDown | DragEnter);
    m_autoSpinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchUpInsideAutoSpinAction,
                                                          TouchUpInside);
    m_autoSpinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchOtherAutoSpinAction,
                                                          others);
    // Stop and free spin have no hold action, so they react at the press itself instead of waiting
    // for the release.
    m_stopButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::stopAction, TouchDown);
    m_freeSpinButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::freeSpinAction, TouchDown);
    m_totalBetButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchDownTotalBetAction,
                                                          TouchDown | DragEnter);
    m_totalBetButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchUpInsideTotalBetAction,
                                                          TouchUpInside);
    m_totalBetButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::touchOtherTotalBetAction,
                                                          others);
    m_paytableButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::_onHelp, TouchDown);
    m_happyButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::happyAction, TouchUpInside);
    m_doubleButton->addTargetWithActionForControlEvents(this, &BasicSlotsScene::doubleAction, TouchUpInside);
}

// --- life on the stage

void BasicSlotsScene::onEnter() {
    eng::Layer::onEnter();
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &BasicSlotsScene::updateInfoHandler, kPayment);
    notifier->addObserver(this, &BasicSlotsScene::onMatchDismissed, MatchLayer::kDismissed);
    notifier->addObserver(this, &BasicSlotsScene::onMatchShouldDismiss, MatchMgr::kShouldDismiss);
    notifier->addObserver(this, &BasicSlotsScene::syncAccountHandler, kUpdateAccount);
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

// Panels and the Back key wait until the transition has finished, so they do not appear or react
// during it. A tournament machine gets the match panel and prompt strip; the quick-match panel is
// considered only when the machine has no tournament.
void BasicSlotsScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    if (m_gameInfo.hasTournament) {
        putMatchLayer();
        putPromptBox();
    } else if (dc()->tbxQuickMatchOn) {
        putQuickMatchLayer();
    }
    eng::Notifier::getInstance()->addObserver(this, &BasicSlotsScene::syncAccountHandler, kUpdateAccount);
    scheduleOnce(&BasicSlotsScene::enabledKeypad, 0.1f);
    // The watcher is added as an invisible child, so the scene's node tree keeps it. It is created
    // with or without a tournament, and the scene listens for its kShouldDismiss notification.
    if (MatchMgr* watcher = MatchMgr::create(m_gameInfo)) {
        watcher->setVisible(false);
        addChild(watcher);
    }
}

// Catches scene changes that were started elsewhere, such as a new login. When onToLobby or
// onConnectError began the change, startLeaving has already run and this call does nothing.
void BasicSlotsScene::onExitTransitionDidStart() {
    eng::Layer::onExitTransitionDidStart();
    startLeaving();
}

// Puts the scene out of action exactly once, whichever way it is left. The flag is set before
// anything is stopped, so callbacks that check m_leaving, such as those of unlockSpin and
// showRate, change nothing from then on. Work that must not outlive the start of a transition
// belongs here and not in onExit.
void BasicSlotsScene::startLeaving() {
    if (m_leaving) return;
    m_leaving = true;
    eng::log("BasicSlotsScene: leaving");
    // The pending steps of the scene (the next spin, the chain's waits, delayed unlocks) and the
    // press-and-hold timers go; the happy-hour clock goes on until the scene has left.
    stopAllActions();
    unschedule(&BasicSlotsScene::autoSpinBegin);
    unschedule(&BasicSlotsScene::autoSpinEnd);
    unschedule(&BasicSlotsScene::showBetRangeLater);
    unschedule(&BasicSlotsScene::enabledKeypad);
    setKeypadEnabled(false);
    for (ZQButton* control :
         {m_spinButton.get(), m_autoSpinButton.get(), m_stopButton.get(), m_freeSpinButton.get(),
          m_totalBetButton.get(), m_paytableButton.get(), m_lobbyButton.get(), m_reelAreaButton.get(),
          m_happyButton.get(), m_doubleButton.get()}) {
        // A control can still be null when init gave up before creating it.
        if (control) control->setEnabled(false);
    }
    // The step waiting for the rating prompt is dropped, so closing the prompt later resumes
    // nothing and whatever the function captured is released.
    m_afterRating = nullptr;
}

void BasicSlotsScene::onExit() {
    eng::log("BasicSlotsScene::onExit()");
    // Taken off the stage without a scene change (a parent removing it) is leaving too.
    startLeaving();
    eng::Layer::onExit();
    setKeypadEnabled(false);
    // startLeaving may have run at the start of the transition, so actions begun since then are
    // stopped here. unscheduleAllSelectors also ends the happy-hour tick that startLeaving leaves
    // running.
    stopAllActions();
    unscheduleAllSelectors();
    eng::Notifier::getInstance()->removeAllObservers(this);
    eng::TextureCache::getInstance()->removeUnusedTextures();
    unloadResource();
}

// Runs 0.1 seconds after the transition ends. startLeaving unschedules it, so a scene on its way
// out does not get its Back key switched on again.
void BasicSlotsScene::enabledKeypad(float) {
    setKeypadEnabled(true);
}

// The keypad goes off first, so a second press of Back during the change is not taken as a new
// request.
void BasicSlotsScene::keyBackClicked() {
    setKeypadEnabled(false);
    onToLobby();
}

// --- main button and locks

void BasicSlotsScene::setMainButtonsVisible(ZQButton* shown) {
    for (ZQButton* button :
         {m_spinButton.get(), m_autoSpinButton.get(), m_stopButton.get(), m_freeSpinButton.get()}) {
        button->setVisible(button == shown);
    }
}

// This and the next three methods set m_showType and the visible button together. bgSpinAction
// finds the button from m_showType, so changing one without the other would make taps on the reels
// do something else than the button shown.
void BasicSlotsScene::showSpin() {
    m_showType = ShowTypeSpin;
    setMainButtonsVisible(m_spinButton.get());
}

void BasicSlotsScene::showAutoSpin() {
    m_showType = ShowTypeAutoSpin;
    setMainButtonsVisible(m_autoSpinButton.get());
}

void BasicSlotsScene::showStop() {
    m_showType = ShowTypeStop;
    setMainButtonsVisible(m_stopButton.get());
}

void BasicSlotsScene::showFreeSpin() {
    m_showType = ShowTypeFreeSpin;
    setMainButtonsVisible(m_freeSpinButton.get());
}

// Covers what must not change during a normal spin: the spin button, the bet and the paytable. The
// auto-spin, stop and free-spin buttons are not affected.
void BasicSlotsScene::lockSpin() {
    m_spinButton->setEnabled(false);
    m_totalBetButton->setEnabled(false);
    m_paytableButton->setEnabled(false);
}

// Counterpart of lockSpin, at once or after a delay in seconds. The total-bet button stays off
// while holdBet is in force, so unlocking a spin does not cancel that hold. The leaving check sits
// inside the function because both the direct and the delayed path run it.
void BasicSlotsScene::unlockSpin(float delay) {
    auto unlock = [this] {
        if (m_leaving) return;
        m_spinButton->setEnabled(true);
        m_totalBetButton->setEnabled(!m_betHeld);
        m_paytableButton->setEnabled(true);
    };
    // A delay of practically zero unlocks before the method returns instead of going through an
    // action, so the caller can rely on the new state straight away.
    if (delay < 0.0001f) {
        unlock();
        return;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(unlock)));
}

void BasicSlotsScene::lockFreeSpin() {
    m_freeSpinButton->setEnabled(false);
}

// Works like unlockSpin for the free-spin button alone. A delay of exactly 0 takes effect at once;
// another value becomes an action of the scene, which startLeaving stops.
void BasicSlotsScene::unlockFreeSpin(float delay) {
    if (delay == 0) {
        if (!m_leaving) m_freeSpinButton->setEnabled(true);
        return;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this] {
                                        if (!m_leaving) m_freeSpinButton->setEnabled(true);
                                    })));
}

// Locks the bet until releaseBet, whatever unlockSpin does in between. The flag is set first
// because dismissBetRange reads it and would otherwise turn the total-bet button on again. The
// pending long press is cancelled too, or the list would still open when its second is over.
void BasicSlotsScene::holdBet() {
    m_betHeld = true;
    unschedule(&BasicSlotsScene::showBetRangeLater);
    if (m_isShowBetRange) dismissBetRange();
    m_totalBetButton->setEnabled(false);
}

void BasicSlotsScene::releaseBet() {
    m_betHeld = false;
    // The button follows the spin button's state: if a spin still holds its lock, the bet stays
    // locked as well and unlockSpin enables both later.
    if (!m_leaving) m_totalBetButton->setEnabled(m_spinButton->isEnabled());
}

void BasicSlotsScene::setFreeSpinNumber(int n) {
    m_freeSpinLabel->setString(std::to_string(n));
}

// --- spin, auto-spin and the reel area

void BasicSlotsScene::touchDownSpinAction(eng::Ref*) {
    m_spinTouchTime = Util::getCurrentTime();
    unschedule(&BasicSlotsScene::autoSpinBegin);
    scheduleOnce(&BasicSlotsScene::autoSpinBegin, 1.0f);
}

// Reached when the spin button has been held for a second. Without enough coins the player gets an
// offer and the button stays as it is. The auto-spin button is shown after onStartAutoSpin, so it
// is what remains visible whatever that hook displayed.
void BasicSlotsScene::autoSpinBegin(float) {
    if (!checkCoinsEnoughAndShowBuy()) return;
    SoundManager::getInstance()->playSound("sound/bee", false);
    onStartAutoSpin();
    showAutoSpin();
}

void BasicSlotsScene::touchUpInsideSpinAction(eng::Ref*) {
    unschedule(&BasicSlotsScene::autoSpinBegin);
    const double held = static_cast<double>(Util::getCurrentTime() - m_spinTouchTime);
    // A release counts as a tap only if a press was recorded and it was shorter than kHoldMs.
    // Without this, letting go after a long press could add a single spin to the auto-spin just
    // started.
    if (m_spinTouchTime < 1 || held >= kHoldMs) return;
    // Has to come before onSpin: closing the list enables the total-bet button, which would undo a
    // lock that the spin sets.
    dismissBetRange();
    SoundManager::getInstance()->playSpin();
    if (checkCoinsEnoughAndShowBuy()) onSpin();
}

// Sliding off the button or a cancelled touch gives up the hold. Sliding back on begins a new one
// through touchDownSpinAction.
void BasicSlotsScene::touchOtherSpinAction(eng::Ref*) {
    unschedule(&BasicSlotsScene::autoSpinBegin);
}

// Mirrors the spin button: holding for a second ends auto-spin through autoSpinEnd, while a tap
// shorter than kHoldMs goes to onAutoSpin.
void BasicSlotsScene::touchDownAutoSpinAction(eng::Ref*) {
    m_autoSpinTouchTime = Util::getCurrentTime();
    unschedule(&BasicSlotsScene::autoSpinEnd);
    scheduleOnce(&BasicSlotsScene::autoSpinEnd, 1.0f);
}

void BasicSlotsScene::autoSpinEnd(float) {
    SoundManager::getInstance()->playSound("sound/bee", false);
    onStopAutoSpin();
    showSpin();
}

void BasicSlotsScene::touchUpInsideAutoSpinAction(eng::Ref*) {
    unschedule(&BasicSlotsScene::autoSpinEnd);
    const double held = static_cast<double>(Util::getCurrentTime() - m_autoSpinTouchTime);
    if (m_autoSpinTouchTime >= 1 && held < kHoldMs) onAutoSpin();
}

void BasicSlotsScene::touchOtherAutoSpinAction(eng::Ref*) {
    unschedule(&BasicSlotsScene::autoSpinEnd);
}

// Makes a tap on the reels do what the visible main button would do. The first switch finds that
// button so that its lock applies here too; a locked or hidden button makes the tap do nothing.
void BasicSlotsScene::bgSpinAction(eng::Ref*) {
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
            if (checkCoinsEnoughAndShowBuy()) onSpin();
            break;
        case ShowTypeAutoSpin:
            onAutoSpin();
            break;
        case ShowTypeStop:
            onStop();
            break;
        // This can only be the free-spin case, since the first switch has already returned for
        // types it does not know.
        default:
            onFreeSpin();
            break;
    }
}

void BasicSlotsScene::stopAction(eng::Ref*) {
    onStop();
}

void BasicSlotsScene::freeSpinAction(eng::Ref*) {
    onFreeSpin();
}

void BasicSlotsScene::lobbyAction(eng::Ref*) {
    onToLobby();
}

void BasicSlotsScene::_onHelp(eng::Ref*) {
    dismissBetRange();
    playClick();
    onHelp();
}

// --- cover, art and strips

void BasicSlotsScene::showCover(const GameInfo& info) {
    dismissCover();
    eng::Layer* cover = eng::Layer::create();
    if (!cover) return;
    const eng::Size win = winSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    eng::Sprite* background = eng::Sprite::create("ui/loading_bg.png");
    background->setPosition(centre);
    cover->addChild(background);
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/icons.plist", "ui/icons.pvr.ccz");
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("icon_slots_" + info.name + ".png");
    icon->setPosition(centre);
    cover->addChild(icon);
    eng::TextLabel* loading = eng::TextLabel::create("LOADING...", kFont, 50);
    loading->enableShadow(eng::Size(2, -2), 1.0f, 1.0f);
    loading->setPosition(eng::Vec2(centre.x, centre.y - 150));
    cover->addChild(loading);
    addChild(cover, 100);
    m_cover = cover;
}

void BasicSlotsScene::dismissCover() {
    if (!m_cover) return;
    m_cover->removeFromParent();
    m_cover = nullptr;
}

// Places a file in the machine's own folder before ResUtil resolves it: for a machine named
// "fruit", "reel.png" is looked up as "fruit/reel.png".
std::string BasicSlotsScene::getResPath(const std::string& name) const {
    return ResUtil::getResPath(m_gameInfo.name + "/" + name);
}

// Takes the name without extension and loads the frame list and its packed texture. removeFrames
// needs the same name to take the frames out again.
void BasicSlotsScene::addFrames(const std::string& name) {
    eng::FrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", name + ".pvr.ccz");
}

void BasicSlotsScene::removeFrames(const std::string& name) {
    eng::FrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
}

// The grid is stored reel by reel but logged row by row, as it looks on screen: {{1, 2}, {3, 4}}
// gives "1 -- 3 -- " and then "2 -- 4 -- ". The first reel sets the number of rows; a shorter reel
// leaves its place blank, and rows beyond the first reel's length are not printed.
void BasicSlotsScene::printMatrix(const std::vector<std::vector<int> >& grid) {
    eng::log("-----MATRIX------");
    const size_t rows = grid.empty() ? 0 : grid.front().size();
    for (size_t row = 0; row < rows; ++row) {
        std::string line;
        for (const std::vector<int>& reel : grid) {
            if (row < reel.size()) line += std::to_string(reel[row]);
            line += " -- ";
        }
        eng::log("%s", line.c_str());
    }
    eng::log("-----MATRIX------");
}

// --- credits, win and level

void BasicSlotsScene::setWin(std::int64_t value, bool animate, float seconds) {
    if (m_viewMode || value < 0) return;
    m_win = value;
    m_winLabel->setNumber(value, animate && value > 0, seconds);
}

void BasicSlotsScene::addWin(std::int64_t value) {
    eng::log("addWin ->%lld", static_cast<long long>(value));
    if (m_viewMode || value < 0) return;
    m_win += value;
    eng::log("addWin setnumber ->%lld", static_cast<long long>(m_win));
    m_winLabel->setNumber(m_win, value > 0, 2.0f);
}

// Reads the balance from DataCenter instead of taking an amount, so the label ends on the real
// account even when several changes follow each other quickly.
void BasicSlotsScene::showCreditsLabel() {
    m_creditsLabel->setNumber(dc()->getCoin(), true, kCreditsCount);
}

// Like addCredits and setCredits, this changes the shared account first and then lets the label
// count to it. In view mode neither is touched, so watching a machine costs nothing and earns
// nothing.
void BasicSlotsScene::reduceCredits(std::int64_t amount) {
    if (m_viewMode) return;
    dc()->addCoin(-amount);
    showCreditsLabel();
}

void BasicSlotsScene::addCredits(std::int64_t amount) {
    if (m_viewMode) return;
    dc()->addCoin(amount);
    showCreditsLabel();
}

void BasicSlotsScene::setCredits(std::int64_t coins) {
    if (m_viewMode) return;
    dc()->setCoin(coins);
    showCreditsLabel();
}

void BasicSlotsScene::syncAccount() {
    if (m_viewMode) return;
    showCreditsLabel();
}

void BasicSlotsScene::syncAccountHandler(eng::Ref*) {
    syncAccount();
}

// Answers the payment notification. Unlike syncAccount it also refreshes the label in view mode.
void BasicSlotsScene::updateInfo() {
    showCreditsLabel();
}

void BasicSlotsScene::updateInfoHandler(eng::Ref*) {
    updateInfo();
}

// Experience as a percentage of what the level needs, limited to 0 to 100: 250 of 1000 gives 25,
// and 1200 of 1000 gives 100. A maximum of zero or less gives 0, which also avoids the division.
float BasicSlotsScene::levelPercent() {
    const DataCenter* d = dc();
    if (d->level_max_xp <= 0) return 0;
    const double percent = static_cast<double>(d->experience) / static_cast<double>(d->level_max_xp) * 100;
    return static_cast<float>(std::clamp(percent, 0.0, 100.0));
}

// Takes the stake for one spin. The request is told the amounts before the account changes, so
// that it knows what to give back. A bet of 100 on 20 lines costs 2000, and the same 2000 is added
// as experience.
void BasicSlotsScene::chargeSpin(ClassicSlotsBasicAPI* request) {
    // Bet x lines can pass 32 bits.
    const std::int64_t cost = static_cast<std::int64_t>(getBet()) * getLinesCount();
    // View mode takes nothing, so there is nothing to give back.
    if (request && !m_viewMode) request->setCharge(cost, cost);
    addExp(cost);
    reduceCredits(cost);
}

void BasicSlotsScene::showAccount() {
    if (m_viewMode) return;
    showCreditsLabel();
    // A fill started by addExp may still be waiting or running. It has to stop before the bar is
    // set, or it would go on to its old target.
    m_levelProgress->stopAllActions();
    m_levelProgress->setPercentage(levelPercent());
}

void BasicSlotsScene::addExp(std::int64_t exp) {
    if (m_viewMode) return;
    // The experience is added before levelPercent is called, since the target of the fill is
    // worked out now and not when the animation starts. Stopping the earlier fill lets quick spins
    // replace each other's animation instead of running side by side.
    dc()->experience += exp;
    m_levelProgress->stopAllActions();
    m_levelProgress->runAction(eng::Sequence::create(eng::DelayTime::create(kExpWait),
                                                     eng::ProgressTo::create(kExpFill, levelPercent())));
}

void BasicSlotsScene::updateLevel() {
    if (m_viewMode) return;
    char level[32];
    snprintf(level, sizeof level, "LV %d", dc()->level);
    m_levelLabel->setString(level);
    m_levelProgress->stopAllActions();
    // When a level-up is flagged the bar shows empty instead of the current percentage.
    m_levelProgress->setPercentage(dc()->level_up ? 0 : levelPercent());
}

// Sends diamonds from the spin button towards the level display, more of them for a higher bet.
// The count is twice the bet's place in the list: the first bet gives 2, the fifth gives 10. A bet
// that is not in the list counts as the first, and for duplicates the last match is used.
void BasicSlotsScene::showLevelAnim() {
    const std::vector<int>& bets = dc()->denominations;
    int index = 0;
    for (size_t i = 0; i < bets.size(); ++i) {
        if (bets[i] == getBet()) index = static_cast<int>(i);
    }
    const int count = 2 * (index + 1);
    const eng::Vec2 spin = m_spinButton->getPosition();
    const eng::Vec2 level = m_levelLabel->getPosition();
    for (int k = 0; k < count; ++k) {
        LevelDiamond* diamond = LevelDiamond::create();
        if (!diamond) continue;
        // With a non-negative random number the scale is 0.4, 0.5 or 0.6, the start lies up to 29
        // points off the spin button on each axis, and the duration runs from 1.5 to 1.9. The last
        // argument of move grows by 0.1 per diamond, so each one gets a different value.
        diamond->setScale(static_cast<float>(Util::randNum() % 3) / 10 + 0.4f);
        m_topLayer->addChild(diamond, 11);
        const float dx = static_cast<float>(Util::randNum() % 30) * (Util::randNum() % 2 ? 1 : -1);
        const float dy = static_cast<float>(Util::randNum() % 30) * (Util::randNum() % 2 ? 1 : -1);
        const eng::Vec2 start(spin.x + dx, spin.y + dy);
        const eng::Vec2 p(level.x - 250, level.y + 70);
        const eng::Vec2 end(p.x - 7, p.y + 17);
        const eng::Vec2 control1(360.0f - static_cast<float>(Util::randNum() % 200), 200);
        const eng::Vec2 control2(static_cast<float>(Util::randNum() % 200) + 360, -80);
        const float duration = static_cast<float>(Util::randNum() % 5) * 0.1f + 1.5f;
        diamond->move(start, p, control1, control2, end, duration, static_cast<float>(k) / 10);
    }
}

// --- offers and notices

bool BasicSlotsScene::checkCoinsEnoughAndShowBuy() {
    // No bet (an empty bet list) is no spin: the machine server would refuse it.
    if (getBet() <= 0) {
        eng::log("checkCoinsEnoughAndShowBuy: no bet to spin with");
        showConnectionErrorDialog();
        return false;
    }
    // Bet x lines can pass 32 bits (53,687,092 per line on 40 lines).
    const std::int64_t cost = static_cast<std::int64_t>(getBet()) * getLinesCount();
    if (dc()->getCoin() >= cost) return true;
    SoundManager::getInstance()->playNoCoins();
    // With free adverts switched on only that list is looked at, and the other list is not a
    // fallback for it. If no picture can be used, the code carries on to the happy-hour or store
    // dialog below.
    if (dc()->showFreeAds) {
        if (const FreeADInfo* advert = pickAdvert(dc()->freeAds)) {
            if (AdsDialog* dialog = AdsDialog::create(*advert)) {
                dialog->show();
                return false;
            }
        }
    } else if (const ADInfo* advert = pickAdvert(dc()->ads)) {
        // The first-payment offer goes ahead of the advert whenever it can be created. It is
        // considered only once a usable advert has been found.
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

// The dialog's callback is onConnectError, so acknowledging it takes the player back to the lobby.
void BasicSlotsScene::showConnectionErrorDialog() {
    ConnectionErrorDialog* dialog =
        ConnectionErrorDialog::create(eng::CallFunc::create(this, &BasicSlotsScene::onConnectError));
    if (dialog) dialog->show();
}

void BasicSlotsScene::onConnectError() {
    // One way out: a scene already on its way asks for no second change.
    if (m_leaving) return;
    // Runs before the scene change is requested, so the controls and timers are already dead while
    // the transition plays. onToLobby keeps the same order.
    startLeaving();
    Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
}

void BasicSlotsScene::onToLobby() {
    if (m_leaving) return;
    playClick();
    startLeaving();
    Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
}

// True means the machine is under maintenance and the caller should not go on. That answer does
// not depend on whether the dialog could be created.
bool BasicSlotsScene::checkMaintenance() {
    if (!dc()->isMaintance) return false;
    if (MaintenanceDialog* dialog = MaintenanceDialog::create(dc()->maintanceTime)) dialog->show();
    return true;
}

void BasicSlotsScene::showAppLovin() {
    const int count = dc()->addSpinTime();
    // No interval from the login answer: no interstitials.
    const int interval = dc()->applovin_interval;
    // With an interval of 5, the advert is shown when the count reaches 5, 10, 15 and so on. The
    // test for a positive interval must stay first, as it guards the modulus against zero. The
    // count has gone up by then even if nothing is shown.
    if (interval > 0 && count % interval == 0) PlatformAPI::showAppLovin();
}

void BasicSlotsScene::showRate() {
    // One prompt at a time: a big win while it is open asks nothing more.
    if (getRateDialog()) return;
    RateDialog* dialog = nullptr;
    // A player who has not rated gets the normal prompt, one who has not rated the update gets the
    // update prompt, and one who has done both gets none.
    if (!dc()->isRated()) {
        dialog = RateDialog::create(RateDialogNormal);
    } else if (!dc()->isUpdateRated()) {
        dialog = RateDialog::create(RateDialogUpdate);
    }
    if (!dialog) return;
    dialog->setCallBack(eng::CallFunc::create([this] {
        m_rateDialog.reset();
        // The waiting step is moved out and the member cleared before the call, so the step itself
        // may open another prompt and wait again. m_rateDialog is released first, so getRateDialog
        // already reports no prompt while the step runs.
        std::function<void()> then = std::move(m_afterRating);
        m_afterRating = nullptr;
        if (then && !m_leaving) then();
    }));
    dialog->show();
    m_rateDialog = dialog;
}

RateDialog* BasicSlotsScene::getRateDialog() const {
    // A prompt taken off the stage some other way counts as gone.
    return m_rateDialog && m_rateDialog->getParent() && !m_rateDialog->isDismissing() ? m_rateDialog.get()
                                                                                      : nullptr;
}

// Lets a chain of steps pause behind an open rating prompt. True means the function has been kept
// and will run when the prompt closes; false means no prompt is open and the caller must continue
// by itself. A second call replaces the step kept by the first.
bool BasicSlotsScene::waitForRating(std::function<void()> then) {
    if (!getRateDialog()) return false;
    m_afterRating = std::move(then);
    return true;
}

void BasicSlotsScene::showBuyTimeNoGems(const std::function<void()>& closed) {
    SoundManager::getInstance()->playNoGems();
    StoreDialog* store = StoreDialog::create(StoreDialogTypeGems);
    if (!store) return;
    // The same function serves both ways out of the store, closing it and buying. An empty one
    // sets no callbacks.
    if (closed) {
        store->setCloseCallBack(eng::CallFunc::create(closed));
        store->setBuyCallBack(eng::CallFunc::create(closed));
    }
    store->show();
}

void BasicSlotsScene::happyAction(eng::Ref*) {
    playClick();
    if (HappyTimeDialog* dialog = HappyTimeDialog::create()) dialog->show();
}

// Ignored once the scene is leaving, because it would enable a button that startLeaving has just
// switched off.
void BasicSlotsScene::showDouble() {
    if (m_leaving) return;
    m_doubleButton->setVisible(true);
    m_doubleButton->setEnabled(true);
}

void BasicSlotsScene::dismissDouble() {
    m_doubleButton->setVisible(false);
    m_doubleButton->setEnabled(false);
}

void BasicSlotsScene::doubleAction(eng::Ref*) {
    // One game per win: a second tap while the game's screen fades in opens nothing more.
    dismissDouble();
    _onDouble();
}

void BasicSlotsScene::_onDouble() {
    playClick();
    onDouble();
}

void BasicSlotsScene::showTourStartDialog() {
    if (TourStartDialog* dialog = TourStartDialog::create(m_gameInfo)) dialog->show();
}

// Advances the shared server time by one second per tick and updates the happy-hour flag that
// checkCoinsEnoughAndShowBuy reads. The period includes its begin and excludes its end: from 100
// to 160 it is on at 159 and off at 160.
void BasicSlotsScene::happyTimeSchedule(float) {
    DataCenter* d = dc();
    d->serverTime += 1;
    if (d->happyBeginTime <= d->serverTime && d->serverTime < d->happyEndTime) {
        d->isHappyTime = true;
        m_happyButton->setVisible(true);
        m_happyLabel->setString(
            Util::formatTimeout(static_cast<std::int64_t>(d->happyEndTime) - d->serverTime));
    } else {
        d->isHappyTime = false;
        m_happyButton->setVisible(false);
    }
}

// --- win lines

void BasicSlotsScene::drawLineNow(const std::vector<eng::Vec2>& points, const eng::Color3B& color) {
    const eng::Color4F wide(color.r / 255.0f / 2, color.g / 255.0f / 2, color.b / 255.0f / 2, 1.0f);
    const eng::Color4F thin(color.r / 255.0f / 3, color.g / 255.0f / 3, color.b / 255.0f / 3, 1.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        m_lineNode->drawSegment(points[i - 1], points[i], 6, wide);
        m_lineNode->drawSegment(points[i - 1], points[i], 3, thin);
    }
}

void BasicSlotsScene::drawLine(const std::vector<eng::Vec2>& points, const eng::Color3B& color, float delay) {
    if (delay < 0.0001f) {
        drawLineNow(points, color);
        return;
    }
    // The delay runs on m_lineNode and not on the scene, so clearDrawLine can cancel lines that
    // are still to come. Points and colour are copied into the function, since the caller's own
    // may be gone by then.
    m_lineNode->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay),
                              eng::CallFunc::create([this, points, color] { drawLineNow(points, color); })));
}

void BasicSlotsScene::clearDrawLine() {
    // Pending lines are stopped before the drawing is cleared; otherwise one could still appear on
    // the empty node.
    m_lineNode->stopAllActions();
    m_lineNode->clear();
}

// --- bet list

void BasicSlotsScene::setBetIndex(int index) {
    eng::log("setBetIndex -> %d", index);
    m_bet = m_betRangeView->setBetIndex(index);
    m_totalBetLabel->setString(Util::formatNumber(static_cast<std::int64_t>(m_bet) * getLinesCount()));
}

// Opens the list and keeps the total-bet button off while it is open. Choosing or cancelling in
// the list closes it again through dismissBetRange. A running list animation is stopped first, so
// that opening and closing do not work against each other.
void BasicSlotsScene::showBetRange() {
    m_isShowBetRange = true;
    m_betRangeView->stopAllActions();
    m_betRangeView->showBetRange();
    m_totalBetButton->setEnabled(false);
    if (m_matchLayer) m_matchLayer->hideLayer();
    showBetButtonArrow(false);
}

void BasicSlotsScene::dismissBetRange() {
    m_isShowBetRange = false;
    // Closing the list normally gives the button back, but not while holdBet is in force or the
    // scene is leaving. This runs even when the list was already closed, so callers that lock the
    // button must do so afterwards.
    m_totalBetButton->setEnabled(!m_betHeld && !m_leaving);
    m_betRangeView->stopAllActions();
    m_betRangeView->dismissBetRange();
    if (m_matchLayer) m_matchLayer->hideLayer();
    showBetButtonArrow(true);
}

void BasicSlotsScene::showBetButtonArrow(bool closed) {
    const char* picture = closed ? "total_bet_button.png" : "total_bet_button_close.png";
    eng::Dictionary* images = eng::Dictionary::create();
    images->set("normal", eng::String::create(picture));
    images->set("disable", eng::String::create(picture));
    m_totalBetButton->setBackgroundImage(images, true);
}

void BasicSlotsScene::onBetSelected(int bet) {
    m_bet = bet;
    m_totalBetLabel->setString(Util::formatNumber(static_cast<std::int64_t>(bet) * getLinesCount()));
    dismissBetRange();
}

// The chosen bet has not changed, so the label is written again from m_bet and the list closes.
void BasicSlotsScene::onBetCanceled() {
    m_totalBetLabel->setString(Util::formatNumber(static_cast<std::int64_t>(m_bet) * getLinesCount()));
    dismissBetRange();
}

// Holding the button opens the list after a second without waiting for the release. A release
// inside opens it straight away and removes the timer, so the list is not opened a second time.
void BasicSlotsScene::touchDownTotalBetAction(eng::Ref*) {
    m_totalBetTouchTime = Util::getCurrentTime();
    unschedule(&BasicSlotsScene::showBetRangeLater);
    scheduleOnce(&BasicSlotsScene::showBetRangeLater, 1.0f);
}

void BasicSlotsScene::showBetRangeLater(float) {
    showBetRange();
}

void BasicSlotsScene::touchUpInsideTotalBetAction(eng::Ref*) {
    playClick();
    showBetRange();
    unschedule(&BasicSlotsScene::showBetRangeLater);
}

void BasicSlotsScene::touchOtherTotalBetAction(eng::Ref*) {
    unschedule(&BasicSlotsScene::showBetRangeLater);
}

// --- tournament panels

void BasicSlotsScene::putMatchLayer() {
    MatchLayer* panel = MatchLayer::create(m_gameInfo.gameId);
    if (!panel) return;
    // Half the panel's width to the left of the window, at mid height: with a centred anchor, a
    // panel 200 wide has its centre at x = -100 and its right edge on the window's edge. The panel
    // is also given this point as its root position.
    const eng::Vec2 root(-panel->getContentSize().width / 2, winSize().height / 2);
    panel->setPosition(root);
    panel->setRootPosition(root);
    addChild(panel, 10);
    m_matchLayer = panel;
}

void BasicSlotsScene::putPromptBox() {
    eng::log("this->m_gameInfo.gameId %d", m_gameInfo.gameId);
    PromptBox* strip = PromptBox::create(m_gameInfo.gameId);
    if (!strip) return;
    const eng::Size win = winSize();
    // Starts above the window's top edge by its own height plus 50, so it is out of sight until it
    // moves.
    strip->setPosition(eng::Vec2(win.width / 2, win.height + strip->getContentSize().height + 50));
    addChild(strip, 10);
}

// This panel is not kept in m_matchLayer, so the bet list does not hide it and dismissMatchLayer
// does not remove it. The prompt strip depends on its own setting and is added even if the panel
// could not be created.
void BasicSlotsScene::putQuickMatchLayer() {
    eng::log("putQuickMatchLayer");
    const eng::Size win = winSize();
    if (TBXQuickMatchLayer* panel = TBXQuickMatchLayer::create()) {
        const eng::Vec2 root(-panel->getContentSize().width / 2, win.height / 2);
        panel->setPosition(root);
        panel->setRootPosition(root);
        addChild(panel, 10);
    }
    if (!dc()->tbxQuickNotificationOn) return;
    if (Sunmarsh::SunmPromptBox* strip = Sunmarsh::SunmPromptBox::create(tbx_match)) {
        strip->setAnchorPoint(eng::Vec2(0.5f, 0));
        strip->setPosition(eng::Vec2(win.width / 2, win.height));
        addChild(strip, 0);
    }
}

void BasicSlotsScene::dismissMatchLayer() {
    if (!m_matchLayer) return;
    MatchLayer* panel = m_matchLayer;
    // The member is cleared before the panel is removed, so code that runs during the removal does
    // not find a panel on its way out.
    m_matchLayer = nullptr;
    panel->removeFromParent();
}

// The panel reports its own dismissal, so just the pointer is dropped here. Keeping it would let
// showBetRange and dismissBetRange call a panel that has gone.
void BasicSlotsScene::onMatchDismissed(eng::Ref*) {
    m_matchLayer = nullptr;
}

void BasicSlotsScene::onMatchShouldDismiss(eng::Ref*) {
    dismissMatchLayer();
}
