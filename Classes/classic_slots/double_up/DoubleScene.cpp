/*
 * Runs the double-up game as a loop of turns. A guess button locks all the buttons and sends a
 * DoubleAPI request; requestFinished() copies the answer into the members and turns the card, and
 * flipEnd() picks what follows: the next card and open buttons, the gem offer, or back(). A paid
 * try joins the same loop by sending type 0. The request under way is held in m_request, and
 * answers from another one are dropped. The ways out meet in back(), which hands the records and
 * the final win to the machine route.
 */
#include "classic_slots/double_up/DoubleScene.h"

#include <limits>

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "classic_slots/double_up/ContinueDoubleDialog.h"
#include "classic_slots/double_up/DoubleAPI.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/StoreDialog.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kFont = "fonts/Bebas Neue.ttf";
constexpr const char* kCardBack = "double_poker_back.png";
constexpr int kPileCards = 4;
constexpr float kPileScale = 0.5f;
constexpr int kPileTopZ = 100;
constexpr float kPileStep = 5;
// The card's turn: to edge-on, then from the other side to face-up.
constexpr float kTurnSeconds = 2.0f;
constexpr float kTurnBackSeconds = 0.5f;
constexpr float kCountSeconds = 2.0f;
constexpr float kContinueWait = 1.0f;
constexpr float kBackWait = 2.0f;
// The played card slides aside, the older discards make room, it joins them; the next pile card
// comes forward.
constexpr float kDiscardSeconds = 1.0f;
constexpr float kShiftSeconds = 0.2f;
constexpr float kForwardSeconds = 1.0f;
// Equals the gap between the played card's first stop at x 640 and kDiscardPosition at x 680, so
// the discards end up 40 apart.
constexpr float kShift = 40;

// Null until setMachineRoute() is called; back() then opens the machine list.
DoubleScene::MachineRoute g_machineRoute = nullptr;

SoundManager* sound() {
    return SoundManager::getInstance();
}

void playClick() {
    sound()->playSound("sound/click", false);
}

// value x factor, held at the 64-bit limits.
std::int64_t times(std::int64_t value, int factor) {
    // Dividing the limit avoids the overflow that multiplying first would cause. With factor 2 the
    // bound is 4,611,686,018,427,387,903, and a value one higher gives the maximum. The factor
    // must be positive; the callers pass 2 and 4.
    if (value > std::numeric_limits<std::int64_t>::max() / factor)
        return std::numeric_limits<std::int64_t>::max();
    if (value < std::numeric_limits<std::int64_t>::min() / factor)
        return std::numeric_limits<std::int64_t>::min();
    return value * factor;
}

// A suit outside 1 to 4 gives null, and showPoker() then keeps the back picture on the card.
const char* faceOf(int suit) {
    switch (suit) {
        case 1:
            return "double_poker_spades.png";
        case 2:
            return "double_poker_hearts.png";
        case 3:
            return "double_poker_clubs.png";
        case 4:
            return "double_poker_diamonds.png";
        default:
            return nullptr;
    }
}

}  // namespace

const eng::Vec2 DoubleScene::kCardPosition(480, 370);
const eng::Vec2 DoubleScene::kDiscardPosition(680, 370);
const eng::Vec2 DoubleScene::kPileTop(300, 380);

void DoubleScene::setMachineRoute(MachineRoute route) {
    g_machineRoute = route;
}

eng::Scene* DoubleScene::scene(const SlotsSceneData& data, const GameInfo& info) {
    eng::Scene* scene = eng::Scene::create();
    DoubleScene* layer = create(data, info);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

DoubleScene* DoubleScene::create(const SlotsSceneData& data, const GameInfo& info) {
    return eng::createWith<DoubleScene>(&DoubleScene::initWithData, data, info);
}

DoubleScene::~DoubleScene() {
    // A screen that never reached the stage may still hold a request.
    if (m_request) m_request->cancel();
}

// Needs m_content to exist already. A null result is passed on, and initWithData() checks for it
// once all the buttons are made.
ZQButton* DoubleScene::addButton(const char* frame, const eng::Vec2& at,
                                 void (DoubleScene::*handler)(eng::Ref*)) {
    ZQButton* button = ZQButton::create(frame, true);
    if (!button) return nullptr;
    button->setPosition(at);
    button->addTargetWithActionForControlEvents(this, handler, eng::ControlEvent::TouchUpInside);
    m_content->addChild(button);
    return button;
}

eng::TextLabel* DoubleScene::addLabel(const char* text, float size, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, size);
    if (!label) return nullptr;
    label->setPosition(at);
    m_content->addChild(label);
    return label;
}

bool DoubleScene::initWithData(const SlotsSceneData& data, const GameInfo& info) {
    if (!eng::Layer::init()) return false;
    setTag(kTag);
    m_sceneData = data;
    m_gameInfo = info;
    // No records: nothing at stake, rather than a read past the list.
    m_win = data.spinDatas.empty() ? 0 : data.spinDatas.back().win;
    m_pileIndex = 0;

    // The atlas has to be in the cache before the title and the cards ask for their frames by
    // name.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/double/double.plist", "ui/double/double.png");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    eng::Sprite* bg = eng::Sprite::create("ui/double/double_bg.jpg");
    m_content = eng::Layer::create();
    if (!bg || !m_content) return false;
    bg->setPosition(centre);
    addChild(bg);
    m_content->setContentSize(eng::Size(960, 640));
    // With the anchor point in use, the layer's middle sits on the window's centre, so the fixed
    // 960 x 640 coordinates below stay centred. In a window 1136 wide the layer starts at 568 -
    // 480 = 88.
    m_content->ignoreAnchorPointForPosition(false);
    m_content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_content->setPosition(centre);
    addChild(m_content.get());

    m_redButton = addButton("double_red_button.png", eng::Vec2(180, 200), &DoubleScene::redAction);
    m_blackButton = addButton("double_black_button.png", eng::Vec2(780, 200), &DoubleScene::blackAction);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameName("double_title.png");
    title->setPosition(eng::Vec2(480, 570));
    m_content->addChild(title);
    addLabel("Gamble up to 5 times!", 30, eng::Vec2(480, 500));
    addLabel("Double to", 40, eng::Vec2(480, 200));
    m_doubleLabel = addLabel("", 40, eng::Vec2(480, 160));
    addLabel("quadruple to", 40, eng::Vec2(480, 70));
    m_quadrupleLabel = addLabel("", 40, eng::Vec2(480, 30));
    m_winLabel = NumberLabel::create(m_win, kFont, 50, "WIN ", " CREDITS", NumberFormatOriginal);
    if (!m_winLabel) return false;
    m_winLabel->setPosition(eng::Vec2(480, 570));
    m_content->addChild(m_winLabel.get());
    // Shares its place with the win label; flipEnd() shows one of the two and hides the other.
    m_lostLabel = addLabel("YOU LOST", 50, eng::Vec2(480, 570));
    m_spadesButton = addButton("double_spades_button.png", eng::Vec2(100, 70), &DoubleScene::spadesAction);
    m_heartsButton = addButton("double_hearts_button.png", eng::Vec2(300, 70), &DoubleScene::heartsAction);
    m_clubsButton = addButton("double_clubs_button.png", eng::Vec2(660, 70), &DoubleScene::clubsAction);
    m_diamondsButton =
        addButton("double_diamonds_button.png", eng::Vec2(860, 70), &DoubleScene::diamondsAction);
    m_takeWinButton = addButton("double_take_win.png", eng::Vec2(100, 370), &DoubleScene::takeWinAction);
    // setButtonsEnabled() calls every button without a check, so a single missing one fails the
    // whole screen.
    for (ZQButton* button : getButtons()) {
        if (!button) return false;
    }
    if (!m_doubleLabel || !m_quadrupleLabel || !m_lostLabel) return false;
    m_lostLabel->setVisible(false);
    showAmounts();

    placeNewCard();
    // Half-size cards at y 380, 375, 370 and 365 with z-orders 100 down to 97: the first lies on
    // top and is also the first that bringPileCard() takes.
    for (int i = 0; i < kPileCards; ++i) {
        eng::Sprite* card = eng::Sprite::createWithSpriteFrameName(kCardBack);
        card->setScale(kPileScale);
        card->setPosition(eng::Vec2(kPileTop.x, kPileTop.y - kPileStep * static_cast<float>(i)));
        m_content->addChild(card, kPileTopZ - i);
        m_pile.emplace_back(card);
    }
    return true;
}

std::vector<ZQButton*> DoubleScene::getButtons() const {
    return {m_blackButton.get(), m_redButton.get(),      m_spadesButton.get(), m_heartsButton.get(),
            m_clubsButton.get(), m_diamondsButton.get(), m_takeWinButton.get()};
}

// Stops the delayed steps running on this layer and cancels the request, so neither a waiting
// outcome nor a late answer acts on a screen that has left the stage.
void DoubleScene::onExit() {
    eng::Layer::onExit();
    stopAllActions();
    unscheduleAllSelectors();
    if (m_request) {
        m_request->cancel();
        m_request.reset();
    }
}

// Covers the take-win button too, so the win cannot be taken while a turn is open.
void DoubleScene::setButtonsEnabled(bool on) {
    for (ZQButton* button : getButtons()) button->setEnabled(on);
}

// Both amounts are worked out from the current win: 500 at stake gives 1000 and 2000, and a loss
// gives 0 twice.
void DoubleScene::showAmounts() {
    m_doubleLabel->setString(Util::formatNumber(times(m_win, 2)));
    m_quadrupleLabel->setString(Util::formatNumber(times(m_win, 4)));
}

// --- a turn

void DoubleScene::redAction(eng::Ref*) {
    guess(5);
}

void DoubleScene::blackAction(eng::Ref*) {
    guess(6);
}

void DoubleScene::spadesAction(eng::Ref*) {
    guess(1);
}

void DoubleScene::heartsAction(eng::Ref*) {
    guess(2);
}

void DoubleScene::clubsAction(eng::Ref*) {
    guess(3);
}

void DoubleScene::diamondsAction(eng::Ref*) {
    guess(4);
}

void DoubleScene::takeWinAction(eng::Ref*) {
    playClick();
    back();
}

void DoubleScene::guess(int type) {
    playClick();
    // The buttons stay off until onTurnReady(), or for good when the game ends. A second guess
    // would otherwise replace the request under way.
    setButtonsEnabled(false);
    send(type, false);
}

void DoubleScene::send(int type, bool usegem) {
    m_request = DoubleAPI::create(this, m_gameInfo, type, 0, usegem);
    if (!m_request) {
        showConnectionError();
        return;
    }
    m_request->start();
}

void DoubleScene::requestFinished(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    // Released once this call returns, whatever the answer.
    eng::RefPtr<DoubleAPI> answer(m_request);
    // Cleared before the outcome runs, so m_request is set only while an answer is awaited.
    m_request.reset();
    // An answer that was not decoded leaves m_win as it was, so the game goes back with the amount
    // from before this turn.
    if (!answer->isDecoded) {
        showConnectionError();
        return;
    }
    m_win = answer->win;
    m_canDouble = answer->canDouble != 0;
    m_canUseGem = answer->canUseGem != 0;
    m_cost = answer->cost;
    showPoker(answer->suit);
}

void DoubleScene::requestFailed(ZQHTTPRequest* request) {
    if (!m_request || request != m_request.get()) return;
    m_request.reset();
    showConnectionError();
}

void DoubleScene::showConnectionError() {
    if (ConnectionErrorDialog* dialog =
            ConnectionErrorDialog::create(eng::CallFunc::create(this, &DoubleScene::back)))
        dialog->show();
}

void DoubleScene::showPoker(int suit) {
    PlatformAPI::playVibrateEffect("CardFlip");
    sound()->playSound("sound/double/double_bet_win", false);
    // A turn cut short may have left the card mirrored or face-up, so its picture and scale return
    // to the start first.
    m_card->stopAllActions();
    m_card->setSpriteFrame(kCardBack);
    m_card->setScaleX(1);
    eng::Sprite* card = m_card.get();
    const char* face = faceOf(suit);
    // The first orbit takes the card through 90 degrees until it is edge-on, which hides the
    // change of picture; the second covers the other 90. flipEnd() follows after 2.5 seconds in
    // all.
    m_card->runAction(eng::Sequence::create(eng::OrbitCamera::create(kTurnSeconds, 1, 0, 0, -90, 0, 0),
                                            eng::CallFunc::create([card, face] {
                                                // Past edge-on the sprite is seen from behind, which
                                                // would mirror its picture; the negative scale turns
                                                // it the right way round again.
                                                card->setScaleX(-1);
                                                if (face) card->setSpriteFrame(face);
                                            }),
                                            eng::OrbitCamera::create(kTurnBackSeconds, 1, 0, 90, 90, 0, 0),
                                            eng::CallFunc::create(this, &DoubleScene::flipEnd)));
}

void DoubleScene::flipEnd() {
    m_winLabel->setNumber(m_win, true, kCountSeconds);
    showAmounts();
    const bool won = m_win >= 1;
    sound()->playSound(won ? "sound/double/double_game_win" : "sound/double/double_game_lost", false);
    m_winLabel->setVisible(won);
    m_lostLabel->setVisible(!won);
    // A win that may not be doubled again matches neither of the first two branches and goes back
    // to the machine, as does a loss without an offer.
    if (won && m_canDouble) {
        nextCard(eng::CallFunc::create(this, &DoubleScene::onTurnReady));
    } else if (!won && m_canUseGem) {
        // The server ends the game with its flags: after a loss it offers the paid try whether or not
        // it still marks the game as open.
        runAction(eng::Sequence::create(eng::DelayTime::create(kContinueWait),
                                        eng::CallFunc::create(this, &DoubleScene::showContinueDialog)));
    } else {
        // The wait is as long as the count-up started above, so a last win has time to reach its
        // full amount on the label.
        runAction(eng::Sequence::create(eng::DelayTime::create(kBackWait),
                                        eng::CallFunc::create(this, &DoubleScene::back)));
    }
}

void DoubleScene::onTurnReady() {
    setButtonsEnabled(true);
}

// --- the cards

void DoubleScene::nextCard(eng::CallFunc* ready) {
    // Held by the lambda below, because the callback runs only after all the moves, about 2.4
    // seconds later with a pile card or without one.
    eng::RefPtr<eng::CallFunc> then(ready);
    // A child of the content layer until the screen goes.
    eng::Sprite* played = m_card.get();
    // Runs before the played card joins m_discards, so only the older ones move: a card at x 680
    // goes to 720 and leaves its place free.
    auto shiftDiscards = [this] {
        for (const eng::RefPtr<eng::Sprite>& discard : m_discards)
            discard->runAction(eng::MoveBy::create(kShiftSeconds, eng::Vec2(kShift, 0)));
    };
    // The x scale ends at -0.7 because the turned card stands at -1; a positive target would
    // squeeze it through zero and mirror its picture.
    m_card->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::MoveTo::create(kDiscardSeconds, eng::Vec2(640, 370)),
                             eng::ScaleTo::create(kDiscardSeconds, -0.7f, 0.7f)}),
         eng::CallFunc::create(shiftDiscards), eng::DelayTime::create(kShiftSeconds),
         eng::MoveTo::create(kShiftSeconds, kDiscardPosition), eng::CallFunc::create([this, played, then] {
             m_discards.emplace_back(played);
             bringPileCard(then.get());
         })}));
}

void DoubleScene::bringPileCard(eng::CallFunc* ready) {
    eng::RefPtr<eng::CallFunc> then(ready);
    // The pile card hides when it arrives and a fresh full-size sprite appears on the same spot,
    // so the card in play is never one of m_pile.
    auto arrived = eng::CallFunc::create([this, then] {
        placeNewCard();
        then->execute();
    });
    // Past the pile (a server that allows more turns than the pile holds), a fresh card comes in the
    // same time.
    if (m_pileIndex >= static_cast<int>(m_pile.size())) {
        runAction(eng::Sequence::create(eng::DelayTime::create(kForwardSeconds), arrived));
        return;
    }
    eng::Sprite* card = m_pile[static_cast<size_t>(m_pileIndex)].get();
    // Used cards stay in m_pile, hidden; the index alone marks the next one to take.
    ++m_pileIndex;
    card->runAction(
        eng::Sequence::create({eng::Spawn::create({eng::MoveTo::create(kForwardSeconds, kCardPosition),
                                                   eng::ScaleTo::create(kForwardSeconds, 1.0f)}),
                               eng::Hide::create(), arrived}));
}

// Replaces only the reference: a card played before stays a child of the content layer and is kept
// in m_discards.
void DoubleScene::placeNewCard() {
    m_card = eng::Sprite::createWithSpriteFrameName(kCardBack);
    m_card->setPosition(kCardPosition);
    m_content->addChild(m_card.get());
}

// --- the paid try of a lost turn

void DoubleScene::showContinueDialog() {
    m_continueDialog =
        ContinueDoubleDialog::create(m_cost, eng::CallFunc::create(this, &DoubleScene::onRetry),
                                     eng::CallFunc::create(this, &DoubleScene::back));
    if (m_continueDialog) {
        m_continueDialog->show();
    } else {
        // All the buttons are off at this point, so without the offer the player would have
        // nothing left to press.
        back();
    }
}

void DoubleScene::onRetry() {
    // A balance equal to the cost is enough. With fewer gems the store opens and the offer stays
    // up, so the player can buy and press again. No gems are taken off here; the new balance
    // arrives with the answer to the paid request.
    if (Singleton<DataCenter>::getInstance()->getGem() < m_cost) {
        sound()->playNoGems();
        if (StoreDialog* store = StoreDialog::create(StoreDialogTypeGems)) store->show();
        return;
    }
    if (m_continueDialog) {
        m_continueDialog->dismiss();
        m_continueDialog.reset();
    }
    // The extra turn gets an extra pile card. Used cards still count in the size, so the first
    // extra one, with four listed, lies at y 360 with z-order 96, under the others.
    const int size = static_cast<int>(m_pile.size());
    eng::Sprite* extra = eng::Sprite::createWithSpriteFrameName(kCardBack);
    extra->setScale(kPileScale);
    extra->setPosition(eng::Vec2(kPileTop.x, kPileTop.y - kPileStep * static_cast<float>(size)));
    m_content->addChild(extra, kPileTopZ - size);
    m_pile.emplace_back(extra);
    nextCard(eng::CallFunc::create(this, &DoubleScene::onRetryReady));
}

// The answer takes the same path as a guess, through requestFinished() and the card's turn. The
// buttons are still off from the lost turn.
void DoubleScene::onRetryReady() {
    send(0, true);
}

// --- the way back

void DoubleScene::back() {
    // Take win, the delayed end of a game, the connection dialog and the offer's next button all
    // lead here; a second arrival would replace the scene twice.
    if (m_leaving) return;
    m_leaving = true;
    setButtonsEnabled(false);
    // The records go back as they were handed in; only the win to show is new.
    m_sceneData.refreshWin = m_win;
    eng::Scene* machine =
        g_machineRoute ? g_machineRoute(m_gameInfo.gameId, m_sceneData, m_gameInfo) : nullptr;
    // An unset route and a route that returns no scene for this machine are handled alike.
    if (!machine) {
        eng::log("double-up: machine %d has no way back; opening the machine list", m_gameInfo.gameId);
        Util::replaceSceneGameList2Lobby(DataCenter::gameListScene());
        return;
    }
    Util::replaceScene(machine);
}
