/*
 * Runs the celebration from entry to removal. init() builds the parts off stage; showBigWin() puts
 * the layer into the running scene, picks title and sounds by the number of amounts, and schedules
 * updateAnim(), which throws one coin and raises the shown total each frame. When the total
 * reaches the last amount, stop() holds it for a second and hands over to stopAnim(), which slides
 * the lights out, fades the rest, runs the callback and removes the layer. A late enough tap goes
 * straight to stopAnim(), so that method has to cope with a count still running.
 */
#include "classic_slots/celebrations/BigWinLayer.h"

#include <cmath>
#include <limits>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "text/BitmapLabel.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

constexpr float kTitleFrameSeconds = 0.2f;
// Shared by the lights' entry and exit, the fades and the wait before removal, so the layer goes
// only when its exit has played out.
constexpr float kMoveSeconds = 1.0f;
constexpr float kHoldSeconds = 1.0f;
constexpr int kLightTag = 1;
constexpr int kDarkTag = 2;

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

eng::Animation* frames(const char* first, const char* second, float delay) {
    eng::FrameCache* cache = eng::FrameCache::getInstance();
    return eng::Animation::createWithSpriteFrames(
        {cache->getSpriteFrame(first), cache->getSpriteFrame(second)}, delay);
}

// The count's step a frame, so the count reaches `last` in about the planned length minus 1 s at 60
// frames a second. A length of 1 s or less (or none at all) gives no time to count in: the first
// frame passes the amount.
float stepFor(std::int64_t last, float seconds) {
    if (!CelebrationCoins::timed(seconds)) return std::numeric_limits<float>::max();
    // For 6000 over 5 s this is 6000 / 60 / 4 = 25 a frame, reached after 240 frames or 4 s.
    // updateAnim() ignores the frame time, so a lower frame rate stretches the count.
    return static_cast<float>(static_cast<double>(last) / 60.0 / (seconds - 1.0f));
}

// The pointers are to string literals, which is why showBigWin() can keep them in m_titleFrames
// without copying the text.
struct Kind {
    const char* frames[2];
    const char* sound;
    const char* haptic;
};

const Kind& kindFor(size_t amounts) {
    static const Kind kMega{{"mega_win_1.png", "mega_win_2.png"}, "sound/mega_win", "MegaWin"};
    static const Kind kSuper{{"super_win_1.png", "super_win_2.png"}, "sound/super_win", "SuperWin"};
    static const Kind kBig{{"big_win_1.png", "big_win_2.png"}, "sound/big_win", "BigWin"};
    return amounts >= 3 ? kMega : amounts == 2 ? kSuper : kBig;
}

}  // namespace

BigWinLayer* BigWinLayer::create() {
    return eng::create<BigWinLayer>();
}

BigWinLayer::~BigWinLayer() {
    // Covers a layer destroyed before stopAnim() has run, when the big-win sound could otherwise
    // outlast it.
    stopSound();
}

eng::Node* BigWinLayer::sideLight(bool left) {
    const eng::Size win = winSize();
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameName("big_win_side_light_1.png");
    const eng::Size size = light->getContentSize();
    eng::Node* holder = eng::Node::create();
    // The anchor is a fraction of this size, so without it the holder would not hang from its top
    // centre and the -1 scale for the left side would not mirror the light in place.
    holder->setContentSize(size);
    holder->setAnchorPoint(eng::Vec2(0.5f, 1));
    holder->ignoreAnchorPointForPosition(false);
    light->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    holder->addChild(light, 1, kLightTag);
    eng::Sprite* dark = eng::Sprite::createWithSpriteFrameName("big_win_dark.png");
    dark->setPosition(eng::Vec2(36, 0));
    dark->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
    holder->addChild(dark, 0, kDarkTag);
    if (left) holder->setScaleX(-1);
    holder->setPosition(eng::Vec2(left ? -200 : win.width + 200, win.height));
    addChild(holder);
    return holder;
}

bool BigWinLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::FrameCache* cache = eng::FrameCache::getInstance();
    cache->addSpriteFramesWithFile("ui/big_win_anim.plist", "ui/big_win_anim.pvr.ccz");
    CelebrationCoins::loadAtlas();
    const eng::Size win = winSize();
    setContentSize(win);
    addChild(eng::ColorLayer::create(eng::Color4B(0, 0, 0, 127), win.width, win.height));

    eng::Node* content = eng::Layer::create();
    content->setContentSize(eng::Size(960, 640));
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // With the anchor counted, the 960 by 640 area is centred in any window and its children can
    // use fixed coordinates: in a window 1136 wide its left edge lies at 88.
    content->ignoreAnchorPointForPosition(false);
    content->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(content);
    m_title = eng::Sprite::createWithSpriteFrameName(m_titleFrames[0]);
    m_title->setPosition(eng::Vec2(480, 540));
    content->addChild(m_title.get());
    m_coinBg = eng::Sprite::createWithSpriteFrameName("big_win_coin_bg.png");
    m_coinBg->setPosition(eng::Vec2(480, 410));
    content->addChild(m_coinBg.get());
    m_label = eng::BitmapLabel::create("111", "ui/bigwin.fnt");
    m_label->setPosition(eng::Vec2(480, 410));
    m_label->setScale(0.25f);
    content->addChild(m_label.get());

    m_leftLight = sideLight(true);
    m_rightLight = sideLight(false);

    m_touchArea = ZQButton::createAsView("", false);
    if (!m_touchArea) return false;
    m_touchArea->setPreferredSize(win);
    m_touchArea->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    m_touchArea->addTargetWithActionForControlEvents(this, &BigWinLayer::onTouchDownArea,
                                                     eng::ControlEvent::TouchDown);
    // Taps count only between showBigWin(), which enables the area, and stopAnim(), which disables
    // it again.
    m_touchArea->setEnabled(false);
    addChild(m_touchArea.get());

    m_coinBatch = CelebrationCoins::createBatch();
    addChild(m_coinBatch.get());
    return true;
}

void BigWinLayer::showBigWin(std::vector<int> amounts, float seconds, eng::CallFunc* callback) {
    // A call while on stage, or with no running scene, returns without storing or running the
    // callback, so a caller must not wait for it in those cases.
    if (getParent()) return;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(this);
    const eng::Size win = winSize();

    const Kind& kind = kindFor(amounts.size());
    m_titleFrames[0] = kind.frames[0];
    m_titleFrames[1] = kind.frames[1];
    m_title->setSpriteFrame(m_titleFrames[0]);
    m_title->runAction(eng::RepeatForever::create(
        eng::Animate::create(frames(m_titleFrames[0], m_titleFrames[1], kTitleFrameSeconds))));
    SoundManager::getInstance()->playSound(kind.sound, false);
    PlatformAPI::playVibrateEffect(kind.haptic);

    m_startTime = Util::getCurrentTime();
    m_touchArea->setEnabled(true);
    m_callback = callback;
    // Ends any tracked sound before its id is overwritten. Only the id from playBigWin() is kept;
    // the title sound started above is left to finish by itself.
    stopSound();
    m_soundId = SoundManager::getInstance()->playBigWin();

    CelebrationCoins::addParticles(this, eng::Vec2(win.width / 2, win.height), seconds);

    // The lights flicker only while the celebration is on stage: a layer built and never shown
    // leaves no work running.
    for (eng::Node* holder : {m_leftLight.get(), m_rightLight.get()}) {
        holder->getChildByTag(kLightTag)->runAction(eng::RepeatForever::create(
            eng::Animate::create(frames("big_win_side_light_1.png", "big_win_side_light_2.png", 0.1f))));
        const float height = holder->getContentSize().height;
        holder->getChildByTag(kDarkTag)->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::MoveTo::create(1.0f, eng::Vec2(36, height)), eng::MoveTo::create(1.0f, eng::Vec2(36, 0)))));
    }
    // The level was picked from the size of the parameter above; from here on only the member may
    // be read, since the move leaves the parameter's contents unspecified.
    m_amounts = std::move(amounts);
    // Half its own width from the edge puts the light flush with the window's side: one 300 wide
    // stops at 150 and covers 0 to 300.
    m_leftLight->runAction(
        eng::MoveTo::create(kMoveSeconds, eng::Vec2(m_leftLight->getContentSize().width / 2, win.height)));
    m_rightLight->runAction(eng::MoveTo::create(
        kMoveSeconds, eng::Vec2(win.width - m_rightLight->getContentSize().width / 2, win.height)));
    if (!m_amounts.empty()) m_step = stepFor(m_amounts.back(), seconds);
    schedule(&BigWinLayer::updateAnim);
}

void BigWinLayer::updateAnim(float) {
    const eng::Size win = winSize();
    const bool fromLeft = (CelebrationCoins::r() & 1u) == 0;
    eng::Sprite* coin =
        m_coins.addCoin(m_coinBatch.get(), eng::Vec2(fromLeft ? -100 : win.width + 100, -50), 0.8f);
    const float delay = static_cast<float>(CelebrationCoins::r() % 10) / 10;
    const float height = 300.0f + static_cast<float>(CelebrationCoins::r() % 200);
    // In a window 960 wide this gives 560 to 1359, so a coin thrown from x = -100 comes down
    // between 460 and 1259; one from the right mirrors that. It ends 100 below its start at -50,
    // out of sight, before it is removed.
    const float across = std::trunc(win.width - 400 + static_cast<float>(CelebrationCoins::r() % 800));
    coin->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::JumpBy::create(1.0f, eng::Vec2(fromLeft ? across : -across, -100), height, 1),
        eng::RemoveSelf::create()));

    showAmount(CelebrationCoins::whole(m_shown));
    // The count ends once the amount it shows has reached the target, so a target of 0 (whose step
    // is 0) ends in its first frame rather than never.
    if (!m_amounts.empty() && m_shown >= static_cast<float>(m_amounts.back())) {
        // Returning here keeps the check below from calling stop() a second time in the same
        // frame, which would queue two holds.
        stop();
        return;
    }
    // With a target of 100 and a step of 30 the frames show 0, 30, 60 and 90; the total then
    // becomes 120, and stop() replaces the 90 with exactly 100. With a step of 25 the total lands
    // on 100 and the check above ends the count a frame later.
    m_shown += m_step;
    if (!m_amounts.empty() && m_shown > static_cast<float>(m_amounts.back())) stop();
}

void BigWinLayer::showAmount(std::int64_t amount) {
    m_label->setString("$ " + Util::formatNumber(amount));
}

std::int64_t BigWinLayer::finalAmount() const {
    return m_amounts.empty() ? CelebrationCoins::whole(m_shown) : m_amounts.back();
}

void BigWinLayer::stop() {
    showAmount(finalAmount());
    // This also ends the supply of coins, while those already thrown finish their own flight. The
    // touch area stays enabled, so a tap can cut the hold short.
    unschedule(&BigWinLayer::updateAnim);
    runAction(eng::Sequence::create(eng::DelayTime::create(kHoldSeconds),
                                    eng::CallFunc::create(this, &BigWinLayer::stopAnim)));
}

void BigWinLayer::stopSound() {
    SoundManager::getInstance()->stopSound(m_soundId);
    // Clearing the id keeps a later call, such as the destructor's, from using it again for a
    // sound already stopped.
    m_soundId = 0;
}

void BigWinLayer::stopAnim() {
    const eng::Size win = winSize();
    m_touchArea->setEnabled(false);
    showAmount(finalAmount());
    m_title->stopAllActions();
    m_title->runAction(eng::Animate::create(frames(m_titleFrames[0], m_titleFrames[1], kTitleFrameSeconds)));
    stopSound();
    unschedule(&BigWinLayer::updateAnim);
    // Cancels a hold still pending from stop(), which would otherwise start the exit again after a
    // tap. It must come before the removal sequence below, or it would cancel that too.
    stopAllActions();

    m_leftLight->stopAllActions();
    m_rightLight->stopAllActions();
    m_leftLight->runAction(eng::MoveTo::create(kMoveSeconds, eng::Vec2(-200, win.height)));
    m_rightLight->runAction(eng::MoveTo::create(kMoveSeconds, eng::Vec2(win.width + 200, win.height)));
    for (eng::Node* part : {static_cast<eng::Node*>(m_title.get()), static_cast<eng::Node*>(m_label.get()),
                            static_cast<eng::Node*>(m_coinBg.get())})
        part->runAction(eng::FadeOut::create(kMoveSeconds));
    runAction(eng::Sequence::create(eng::DelayTime::create(kMoveSeconds), eng::CallFunc::create([this] {
                                        // Removal can drop the last reference to the layer, so it
                                        // holds itself until the end. Moving the callback out
                                        // first clears the member, so it can run only once. It
                                        // runs while the layer still has its parent, so a
                                        // showBigWin() on this same layer from inside it does
                                        // nothing.
                                        retain();
                                        eng::RefPtr<eng::CallFunc> callback = std::move(m_callback);
                                        if (callback) callback->execute();
                                        removeFromParent();
                                        release();
                                    })));
}

void BigWinLayer::onTouchDownArea(eng::Ref*) {
    if (Util::getCurrentTime() - m_startTime < kTapAfterMs) return;
    m_touchArea->setEnabled(false);
    stopAnim();
}
