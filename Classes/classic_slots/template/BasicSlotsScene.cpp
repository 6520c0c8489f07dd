/*
 * Builds the layers and parts that machine scenes share and hands most calls on to them. init
 * creates every part before it adds one, so the one-line methods can use the bar, the offers and
 * the tournament panels without a null check once init has returned true. The balance and
 * experience live in the shared DataCenter, the bet and the win in m_spinState; a change is made
 * there first and then the bar is told to show it. The ways out meet in startLeaving, which takes
 * effect once, and onExit then drops timers, observers and art.
 */
#include "classic_slots/template/BasicSlotsScene.h"

#include <utility>

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "art/TextureCache.h"
#include "base/Log.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "classic_slots/dialogs/ResUtil.h"
#include "dialog/ConnectionErrorDialog.h"
#include "input/Keypad.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";
const char* const kPayment = "PAYMENT";
const char* const kUpdateAccount = "updateAccount";

DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

void playClick() {
    SoundManager::getInstance()->playSound("sound/click", false);
}

// A 960x640 colour layer centred on the window, positioned by its anchor.
eng::ColorLayer* centredLayer() {
    eng::ColorLayer* layer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), 960, 640);
    if (!layer) return nullptr;
    // The anchor has to count here, or the centre set below would not be the layer's middle. On a
    // 1136x640 window the centre is (568, 320), so the layer spans x from 88 to 1048.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->setPosition(eng::Vec2(winSize().width / 2, winSize().height / 2));
    return layer;
}

}  // namespace

BasicSlotsScene::~BasicSlotsScene() {
    eng::log("~BasicSlotsScene");
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

bool BasicSlotsScene::init() {
    if (!eng::Layer::init()) return false;
    m_cover = nullptr;
    m_spinState.winFree = m_spinState.winMoreFree = false;
    m_spinState.freeSpinsLeft = 0;
    m_spinState.quickStop = false;
    m_viewMode = false;
    m_spinState.status = StatusNormal;
    // An empty bet list (the player information has not filled it) bets nothing.
    m_spinState.bet = dc()->denominations.empty() ? 0 : dc()->denominations.front();

    eng::FrameCache* frames = eng::FrameCache::getInstance();
    frames->addSpriteFramesWithFile("ui/big_win_anim.plist", "ui/big_win_anim.pvr.ccz");
    frames->addSpriteFramesWithFile("ui/slots_bottom_bar.plist", "ui/slots_bottom_bar.pvr.ccz");

    m_bgLayer = centredLayer();
    m_slotsLayer = centredLayer();
    m_lineNode = eng::LineNode::create();
    m_topLayer = centredLayer();
    // getLinesCount is pure virtual, so it can be asked here but not in the constructor: by now
    // the machine's own class answers.
    m_bottomBar = SlotsBottomBar::create(this, this, getLinesCount());
    m_offers = SlotsOffers::create(this);
    m_matchPanels = MatchPanels::create(this);
    // One part missing fails the whole scene before a child is added, which is why later code does
    // not test these pointers.
    if (!m_bgLayer || !m_slotsLayer || !m_lineNode || !m_topLayer || !m_bottomBar || !m_offers ||
        !m_matchPanels)
        return false;
    addChild(m_bgLayer.get());
    addChild(m_slotsLayer.get());
    addChild(m_lineNode.get());
    // Order 2 puts the top layer above the background, board and win lines; the loading cover goes
    // in at 100, above this one.
    addChild(m_topLayer.get(), 2);
    if (!m_bottomBar->putOn(this, m_topLayer.get())) return false;
    m_offers->putOn(m_bottomBar.get());

    schedule(&BasicSlotsScene::happyTimeSchedule, 1.0f);
    // Replaces the first bet taken above with the one at the shared default index and shows the
    // total. The bet list is reached through the bar, so this has to come after the bar exists.
    setBetIndex(dc()->defaultBetIndex);
    return true;
}

// --- life on the stage

void BasicSlotsScene::onEnter() {
    eng::Layer::onEnter();
    eng::Notifier* notifier = eng::Notifier::getInstance();
    notifier->addObserver(this, &BasicSlotsScene::updateInfoHandler, kPayment);
    m_matchPanels->startObserving();
    notifier->addObserver(this, &BasicSlotsScene::syncAccountHandler, kUpdateAccount);
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void BasicSlotsScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // This class only reads m_gameInfo, so the machine must have filled it before the entrance
    // transition ends.
    m_matchPanels->put(m_gameInfo);
    eng::Notifier::getInstance()->addObserver(this, &BasicSlotsScene::syncAccountHandler, kUpdateAccount);
    // The back key works from 0.1 s after the transition. Leaving within that time unschedules
    // this step.
    scheduleOnce(&BasicSlotsScene::enabledKeypad, 0.1f);
}

void BasicSlotsScene::onExitTransitionDidStart() {
    eng::Layer::onExitTransitionDidStart();
    startLeaving();
}

void BasicSlotsScene::startLeaving() {
    if (m_leaving) return;
    // Set before the rest, so a second call on the way out, such as the one from onExit after a
    // scene change, returns at once.
    m_leaving = true;
    eng::log("BasicSlotsScene: leaving");
    // The pending steps of the scene (the next spin, the chain's waits, delayed unlocks) go, and
    // each part stops its own; the happy-hour clock goes on until the scene has left.
    stopAllActions();
    // The keypad step is a scheduled callback, not an action, so stopAllActions does not reach it;
    // left in place it could switch the back key on again while the scene leaves.
    unschedule(&BasicSlotsScene::enabledKeypad);
    setKeypadEnabled(false);
    m_bottomBar->stop();
    m_offers->stop();
}

void BasicSlotsScene::onExit() {
    eng::log("BasicSlotsScene::onExit()");
    // Taken off the stage without a scene change (a parent removing it) is leaving too.
    startLeaving();
    eng::Layer::onExit();
    // Repeated although startLeaving did the same: when leaving began earlier, that call returned
    // at once, and this catches whatever was started in between.
    setKeypadEnabled(false);
    stopAllActions();
    // Ends the happy-hour clock as well, which startLeaving lets run.
    unscheduleAllSelectors();
    eng::Notifier::getInstance()->removeAllObservers(this);
    m_matchPanels->stopObserving();
    eng::TextureCache::getInstance()->removeUnusedTextures();
    // The machine's own release comes last, when the scene's timers, actions and observers are
    // gone and can no longer ask for the art.
    unloadResource();
}

void BasicSlotsScene::enabledKeypad(float) {
    setKeypadEnabled(true);
}

void BasicSlotsScene::keyBackClicked() {
    setKeypadEnabled(false);
    onToLobby();
}

// --- main button and locks

void BasicSlotsScene::showSpin() {
    m_bottomBar->showSpin();
}

void BasicSlotsScene::showAutoSpin() {
    m_bottomBar->showAutoSpin();
}

void BasicSlotsScene::showStop() {
    m_bottomBar->showStop();
}

void BasicSlotsScene::showFreeSpin() {
    m_bottomBar->showFreeSpin();
}

void BasicSlotsScene::lockSpin() {
    m_bottomBar->lockSpin();
}

void BasicSlotsScene::unlockSpin(float delay) {
    if (delay < 0.0001f) {
        m_bottomBar->unlockSpin();
        return;
    }
    // The lambda holds a bare this. That works because the action runs on this very node and is
    // stopped with it.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([this] { m_bottomBar->unlockSpin(); })));
}

void BasicSlotsScene::lockFreeSpin() {
    m_bottomBar->lockFreeSpin();
}

void BasicSlotsScene::unlockFreeSpin(float delay) {
    if (delay == 0) {
        m_bottomBar->unlockFreeSpin();
        return;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([this] { m_bottomBar->unlockFreeSpin(); })));
}

void BasicSlotsScene::holdBet() {
    m_bottomBar->holdBet();
}

void BasicSlotsScene::releaseBet() {
    m_bottomBar->releaseBet();
}

void BasicSlotsScene::setFreeSpinNumber(int n) {
    m_bottomBar->setFreeSpinNumber(n);
}

// --- cover, art and strips

void BasicSlotsScene::showCover(const GameInfo& info) {
    // Takes an earlier cover away first, so showing twice leaves one cover and m_cover points to
    // the one on the stage.
    dismissCover();
    eng::Layer* cover = eng::Layer::create();
    if (!cover) return;
    const eng::Size win = winSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    eng::Sprite* background = eng::Sprite::create("ui/loading_bg.png");
    background->setPosition(centre);
    cover->addChild(background);
    // The icon below is looked up by frame name, so its sheet has to be in the cache first.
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

// m_cover is a plain pointer and the scene's child list keeps the cover alive, so it is cleared as
// soon as the cover is removed. Without a cover the call does nothing.
void BasicSlotsScene::dismissCover() {
    if (!m_cover) return;
    m_cover->removeFromParent();
    m_cover = nullptr;
}

std::string BasicSlotsScene::getResPath(const std::string& name) const {
    return ResUtil::getResPath(m_gameInfo.name + "/" + name);
}

// The name comes without an extension: "board" loads board.plist with board.pvr.ccz. removeFrames
// takes the same name.
void BasicSlotsScene::addFrames(const std::string& name) {
    eng::FrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", name + ".pvr.ccz");
}

void BasicSlotsScene::removeFrames(const std::string& name) {
    eng::FrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
}

// The grid is indexed by reel, then row, and is printed turned: {{1,2,3},{4,5,6}} gives "1 -- 4 --
// ", "2 -- 5 -- " and "3 -- 6 -- ".
void BasicSlotsScene::printMatrix(const std::vector<std::vector<int> >& grid) {
    eng::log("-----MATRIX------");
    // The first reel sets the number of lines. A shorter reel leaves its place blank, a longer one
    // loses its extra rows, and an empty grid prints just the two rulers.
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
    m_spinState.win = value;
    // A win of 0 is shown without animation whatever the caller asks, so a reset does not count.
    m_bottomBar->showWin(value, animate && value > 0, seconds);
}

void BasicSlotsScene::addWin(std::int64_t value) {
    eng::log("addWin ->%lld", static_cast<long long>(value));
    if (m_viewMode || value < 0) return;
    // The sum is kept in m_spinState and the bar gets the new total, not the step: 500 with 200
    // added shows 700. Adding 0 redraws without animation.
    m_spinState.win += value;
    eng::log("addWin setnumber ->%lld", static_cast<long long>(m_spinState.win));
    m_bottomBar->showWin(m_spinState.win, value > 0, 2.0f);
}

void BasicSlotsScene::showCreditsLabel() {
    m_bottomBar->showCredits();
}

// Takes the amount as given and does not look at the balance; whether the coins cover a spin has
// to be settled before, through checkCoinsEnoughAndShowBuy.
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

void BasicSlotsScene::updateInfo() {
    showCreditsLabel();
}

// A payment notice refreshes the credits even in view mode, while the account notice goes through
// syncAccount, which view mode stops.
void BasicSlotsScene::updateInfoHandler(eng::Ref*) {
    updateInfo();
}

// The request learns the charge before the account changes. A bet of 500 on 40 lines costs 20,000,
// noted once for the coins and once for the experience. A null request is allowed: the cost is
// still taken, with no record for giving it back.
void BasicSlotsScene::chargeSpin(ClassicSlotsBasicAPI* request) {
    // Bet x lines can pass 32 bits.
    const std::int64_t cost = static_cast<std::int64_t>(m_spinState.bet) * getLinesCount();
    // View mode takes nothing, so there is nothing to give back.
    if (request && !m_viewMode) request->setCharge(cost, cost);
    addExp(cost);
    reduceCredits(cost);
}

void BasicSlotsScene::showAccount() {
    if (m_viewMode) return;
    showCreditsLabel();
    m_bottomBar->showLevelProgress();
}

void BasicSlotsScene::addExp(std::int64_t exp) {
    if (m_viewMode) return;
    // The bar is called without a number, so the shared total has to be raised before it fills.
    dc()->experience += exp;
    m_bottomBar->fillLevelProgress();
}

void BasicSlotsScene::updateLevel() {
    if (m_viewMode) return;
    m_bottomBar->showLevel();
}

void BasicSlotsScene::showLevelAnim() {
    m_bottomBar->showLevelAnim(m_spinState.bet);
}

// --- offers and notices

bool BasicSlotsScene::checkCoinsEnoughAndShowBuy() {
    // No bet (an empty bet list) is no spin: the machine server would refuse it.
    if (m_spinState.bet <= 0) {
        eng::log("checkCoinsEnoughAndShowBuy: no bet to spin with");
        showConnectionErrorDialog();
        return false;
    }
    // Bet x lines can pass 32 bits (53,687,092 per line on 40 lines).
    return m_offers->checkCoinsEnoughAndShowBuy(static_cast<std::int64_t>(m_spinState.bet) * getLinesCount());
}

void BasicSlotsScene::showConnectionErrorDialog() {
    // onConnectError is virtual and called through a member pointer, so a machine that overrides
    // it decides what the dialog's OK does.
    ConnectionErrorDialog* dialog =
        ConnectionErrorDialog::create(eng::CallFunc::create(this, &BasicSlotsScene::onConnectError));
    if (dialog) dialog->show();
}

void BasicSlotsScene::onConnectError() {
    // One way out: a scene already on its way asks for no second change.
    if (m_leaving) return;
    startLeaving();
    Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
}

void BasicSlotsScene::onToLobby() {
    if (m_leaving) return;
    playClick();
    // Leaving starts before the next scene is asked for, so no delayed spin or unlock can run
    // while the change is prepared.
    startLeaving();
    Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
}

bool BasicSlotsScene::checkMaintenance() {
    return m_offers->checkMaintenance();
}

void BasicSlotsScene::showAppLovin() {
    m_offers->showAppLovin();
}

void BasicSlotsScene::showRate() {
    m_offers->showRate();
}

bool BasicSlotsScene::waitForRating(std::function<void()> then) {
    return m_offers->waitForRating(std::move(then));
}

void BasicSlotsScene::showBuyTimeNoGems(const std::function<void()>& closed) {
    m_offers->showBuyTimeNoGems(closed);
}

void BasicSlotsScene::showDouble() {
    m_offers->showDouble();
}

void BasicSlotsScene::dismissDouble() {
    m_offers->dismissDouble();
}

void BasicSlotsScene::happyTimeSchedule(float) {
    // The step of 1 relies on the 1.0 s interval set in init, as the elapsed time passed in is
    // ignored; the two have to change together. The clock moves before the happy-hour button is
    // updated from it.
    dc()->serverTime += 1;
    m_offers->updateHappyHour();
}

// --- win lines

void BasicSlotsScene::drawLineNow(const std::vector<eng::Vec2>& points, const eng::Color3B& color) {
    // Each channel is scaled from 0-255 to 0-1 and then darkened: a full 255 becomes 0.5 in the
    // wide stroke and about 0.33 in the thin one drawn after it.
    const eng::Color4F wide(color.r / 255.0f / 2, color.g / 255.0f / 2, color.b / 255.0f / 2, 1.0f);
    const eng::Color4F thin(color.r / 255.0f / 3, color.g / 255.0f / 3, color.b / 255.0f / 3, 1.0f);
    // Each point is joined to the one before it, so five points give four segments and fewer than
    // two draw nothing.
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
    // The wait runs on the line node, so clearDrawLine can drop it without touching the scene's
    // own pending steps. Points and colour are copied because the caller's may be gone when the
    // line is drawn.
    m_lineNode->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay),
                              eng::CallFunc::create([this, points, color] { drawLineNow(points, color); })));
}

void BasicSlotsScene::clearDrawLine() {
    // Waiting lines are stopped as well as drawn ones wiped, or a delayed line would turn up after
    // the clearing.
    m_lineNode->stopAllActions();
    m_lineNode->clear();
}

// --- bet list

void BasicSlotsScene::setBetIndex(int index) {
    eng::log("setBetIndex -> %d", index);
    // An index outside the list gives its first bet and an empty list gives 0, which
    // checkCoinsEnoughAndShowBuy later refuses to spin with.
    m_spinState.bet = m_bottomBar->getBetRangeView()->setBetIndex(index);
    m_bottomBar->showTotalBet(static_cast<std::int64_t>(m_spinState.bet) * getLinesCount());
}

void BasicSlotsScene::showBetRange() {
    m_bottomBar->showBetRange();
}

void BasicSlotsScene::dismissBetRange() {
    m_bottomBar->dismissBetRange();
}

void BasicSlotsScene::onBetRangeToggled() {
    m_matchPanels->closeMatchLayer();
}

void BasicSlotsScene::onBetSelected(int bet) {
    // The bet list has already stored the row as the shared default, so the next machine scene
    // starts from this bet too.
    m_spinState.bet = bet;
    m_bottomBar->showTotalBet(static_cast<std::int64_t>(bet) * getLinesCount());
    dismissBetRange();
}

void BasicSlotsScene::onBetCanceled() {
    // The bet is untouched by a cancel; the total is simply written again from it before the list
    // closes.
    m_bottomBar->showTotalBet(static_cast<std::int64_t>(m_spinState.bet) * getLinesCount());
    dismissBetRange();
}
