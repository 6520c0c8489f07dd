/*
 * Runs a jackpot count in double steps while coins rain over the PoolWinLayer board. showJackPot
 * joins the running scene, keeps the callback, works out the step and schedules updateCoins, which
 * clamps at the prize and unschedules itself. The collect press fades the board and dimmer, then
 * stops the count and calls finish a second later. The coin table is static, so all instances
 * share it.
 */
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Assert.h"
#include "base/Create.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "widgets/ZQButton.h"

std::map<int, int> CollectionJackPotWinLayer::s_coinCount;

namespace {

constexpr float kCoinInterval = 1.0f / 60;
constexpr int kBaseCoins = 5;

// Kinds start at 1 here, so kind 4 reads index 3, jackpot_max.png; a kind outside 1 to 6 gives
// null.
const char* titleFrame(int kind) {
    static const char* const kFrames[] = {"jackpot_mini.png", "jackpot_minor.png", "jackpot_grand.png",
                                          "jackpot_max.png",  "jackpot_major.png", "jackpot_mega.png"};
    return kind >= 1 && kind <= 6 ? kFrames[kind - 1] : nullptr;
}

}  // namespace

CollectionJackPotWinLayer* CollectionJackPotWinLayer::create() {
    return eng::create<CollectionJackPotWinLayer>();
}

bool CollectionJackPotWinLayer::init() {
    // The dimmer starts fully transparent because showJackPot fades it in to 100.
    if (!initBoard(0)) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::log("width=%.2f, height=%.2f", win.width, win.height);
    return true;
}

void CollectionJackPotWinLayer::onExit() {
    // Leaving the stage ends the sound and the count even when collect was never pressed.
    PoolWinLayer::onExit();
    unschedule(&CollectionJackPotWinLayer::updateCoins);
}

void CollectionJackPotWinLayer::setTitle(int kind) {
    const char* frame = titleFrame(kind);
    if (!frame) {
        eng::log("rank=%d", kind);
        ENG_ASSERT(false, "出现了非法的type");
    }
    showTitle(frame);
}

void CollectionJackPotWinLayer::showJackPot(int kind, std::int64_t amount, float seconds,
                                            eng::CallFunc* callback) {
    ENG_FAIL_IF_VOID(getParent() != nullptr, "该Layer已经添加过了");
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(this);
    keepCallback(callback);
    m_kind = kind;
    setTitle(kind);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    CelebrationCoins::addParticles(m_content.get(), eng::Vec2(win.width / 2, win.height), seconds);

    eng::FrameCache* cache = eng::FrameCache::getInstance();
    // The board alternates between its two pictures, half a second each.
    m_board->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::createWithSpriteFrames(
        {cache->getSpriteFrame("jackpot_bg_1.png"), cache->getSpriteFrame("jackpot_bg_2.png")}, 0.5f))));

    // The step is for one coin, not one tick: 12,000 over 5 s gives 12,000 / (4 * 60) = 50, and
    // kind 1 rains 10 coins a tick, so a tick adds 500.
    m_shown = 0;
    m_amount = amount;
    // Without time to count in, the first coin reaches the amount.
    m_step = CelebrationCoins::timed(seconds) ? static_cast<double>(amount) / ((seconds - 1.0) * 60.0)
                                              : static_cast<double>(amount);
    schedule(&CollectionJackPotWinLayer::updateCoins, kCoinInterval);
    playSounds();
    m_dimmer->runAction(eng::FadeTo::create(1.0f, 100));
    // Filled only while empty, so entries put in the public map beforehand stay. It is ready
    // before updateCoins first looks a kind up.
    if (s_coinCount.empty()) s_coinCount = {{1, 5}, {2, 10}, {3, 20}, {4, 15}, {5, 10}, {6, 15}};
}

// Kind 3 gives 20 + 5 = 25 coins; a kind not in the table still rains the base 5.
int CollectionJackPotWinLayer::coinsPerFrame() const {
    auto it = s_coinCount.find(m_kind);
    return (it != s_coinCount.end() ? it->second : 0) + kBaseCoins;
}

void CollectionJackPotWinLayer::updateCoins(float) {
    const double target = static_cast<double>(m_amount);
    const int coins = coinsPerFrame();
    for (int i = 0; i < coins; ++i) {
        rainCoin();
        m_shown += m_step;
        if (m_shown >= target) m_shown = target;
        // At the target the label takes the integer itself, since a double cannot hold every
        // integer above 2^53.
        showAmount(m_shown >= target ? m_amount : CelebrationCoins::whole(m_shown));
    }
    if (m_shown >= target) {
        m_shown = target;
        unschedule(&CollectionJackPotWinLayer::updateCoins);
    }
}

void CollectionJackPotWinLayer::onCollect(eng::Ref*) {
    m_collect->setEnabled(false);
    stopAllActions();
    fadeBoard();
    m_dimmer->runAction(eng::FadeTo::create(1.0f, 0));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
                                        // The count can go on during the fade; it is stopped here
                                        // before finish runs the callback.
                                        unschedule(&CollectionJackPotWinLayer::updateCoins);
                                        finish();
                                    })));
}
