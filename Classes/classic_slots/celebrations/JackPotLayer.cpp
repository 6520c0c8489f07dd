/*
 * Drives an award overlay from setup to closing for the concrete classes built on it. A subclass
 * calls initOverlay, hands its button to setCollectButton and supplies updateCoinsLabel; show then
 * joins the running scene and schedules updateCoins until the prize is reached. The button leads
 * through onClkCollectionBtn to onAnimStop, whose delayed step runs the callback and removes the
 * overlay. initOverlay must succeed before show, which uses the dimmer, content layer and amount
 * it stores.
 */
#include "classic_slots/celebrations/JackPotLayer.h"

#include <cmath>
#include <utility>

#include "art/Sprite.h"
#include "base/Assert.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

// The header only forward-declares ZQButton, so the destructor is defined here, where the full
// type is in view for releasing m_collect.
JackPotLayer::~JackPotLayer() = default;

bool JackPotLayer::initOverlay(std::int64_t amount, float seconds, eng::CallFunc* callback) {
    if (!eng::Layer::init()) return false;
    const eng::Size win = winSize();
    setContentSize(win);
    m_dimmer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), win.width, win.height);
    if (!m_dimmer) return false;
    addChild(m_dimmer.get(), 0, kDimmerTag);
    CelebrationCoins::loadAtlas();
    m_coinBatch = CelebrationCoins::createBatch();
    if (!m_coinBatch) return false;
    addChild(m_coinBatch.get(), CelebrationCoins::kZOrder);
    m_content = eng::Layer::create();
    m_content->setContentSize(eng::Size(960, 640));
    // With the anchor in force, the position is the layer's centre: in a window 1136 wide it sits
    // at x = 568, so its left edge is at 568 - 480 = 88.
    m_content->ignoreAnchorPointForPosition(false);
    m_content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_content->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(m_content.get());
    m_amount = amount;
    m_seconds = seconds;
    m_callback = callback;
    return true;
}

void JackPotLayer::setCollectButton(ZQButton* button) {
    // Null is accepted; the closing code tests m_collect before using it.
    m_collect = button;
    if (button)
        button->addTargetWithActionForControlEvents(this, &JackPotLayer::onClkCollectionBtn,
                                                    eng::ControlEvent::TouchUpInside);
}

void JackPotLayer::show() {
    ENG_FAIL_IF_VOID(getParent() != nullptr, "该Layer已经添加过了");
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(this);
    const eng::Size win = winSize();
    CelebrationCoins::addParticles(m_content.get(), eng::Vec2(win.width / 2, win.height), m_seconds);
    m_shown = 0;
    // Without time to count in, the first tick reaches the prize.
    const bool timed = CelebrationCoins::timed(m_seconds);
    // The count is planned to end one second before the given length: 12,000 over 5 s gives 12,000
    // / 240 = 50 a tick for 240 ticks, or 4 s at 60 ticks a second.
    m_step = timed ? static_cast<double>(m_amount) / ((static_cast<double>(m_seconds) - 1.0) * 60.0)
                   : static_cast<double>(m_amount);
    // The sum of the steps may fall a rounding short of the prize: the planned tick reaches it anyway.
    m_ticksLeft = timed ? static_cast<int>(std::lround((static_cast<double>(m_seconds) - 1.0) * 60.0)) : 1;
    schedule(&JackPotLayer::updateCoins, kTick);
    m_dimmer->runAction(eng::FadeTo::create(1.0f, 100));
}

void JackPotLayer::updateCoins(float) {
    for (int i = 0; i < kCoinsATick; ++i) m_coins.rainCoin(m_coinBatch.get());
    const double target = static_cast<double>(m_amount);
    m_shown += m_step;
    // Either test ends the count; m_ticksLeft goes down only while the sum is still below the
    // prize.
    const bool reached = m_shown >= target || --m_ticksLeft <= 0;
    if (reached) m_shown = target;
    // The last step shows the prize itself: a double near 2^63 is not every integer.
    updateCoinsLabel(reached ? m_amount : CelebrationCoins::whole(m_shown));
    if (reached) onUnscheduleUpdate();
}

void JackPotLayer::onUnscheduleUpdate() {
    unschedule(&JackPotLayer::updateCoins);
}

void JackPotLayer::onClkCollectionBtn(eng::Ref*) {
    if (m_collect) m_collect->setEnabled(false);
    onAnimStop();
}

void JackPotLayer::onAnimStop() {
    ENG_ASSERT(m_callback, "");
    // Clears the layer's own actions before the closing sequence is queued; done after it, this
    // would cancel the callback and the removal.
    stopAllActions();
    if (m_collect) m_collect->runAction(eng::FadeOut::create(1.0f));
    m_dimmer->runAction(eng::FadeTo::create(1.0f, 0));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
                                        onUnscheduleUpdate();
                                        // Holds the layer alive through the callback and
                                        // removeFromParent, either of which may drop the last
                                        // other reference.
                                        retain();
                                        // Moved out before it runs, so the member is already empty
                                        // and the callback cannot run twice.
                                        const eng::RefPtr<eng::CallFunc> callback = std::move(m_callback);
                                        if (callback) callback->execute();
                                        removeFromParent();
                                        release();
                                    })));
}

void JackPotLayer::onExit() {
    eng::Layer::onExit();
    // Also ends the count when the overlay is removed without the closing.
    onUnscheduleUpdate();
    SoundManager::getInstance()->stopSound(m_soundId);
    m_soundId = 0;
}
