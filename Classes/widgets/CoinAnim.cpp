/*
 * Launches a batch of spinning coins from a transparent, window-sized layer and counts them down
 * as they land. Each coin runs two actions at once: an endless spin and a delayed jump that ends
 * in coinLanded(). m_inFlight links the two methods, and the layer leaves its parent when it
 * reaches zero.
 */
#include "widgets/CoinAnim.h"

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "util/Util.h"

namespace {

// A whole number in [from, from + span).
float randomIn(int from, unsigned span) {
    // The span must not be zero. For example, randomIn(-800, 1600) gives -800 to 799.
    return static_cast<float>(from + static_cast<int>(Util::randNum() % span));
}

}  // namespace

CoinAnim* CoinAnim::create() {
    return eng::create<CoinAnim>();
}

bool CoinAnim::init() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/coin_anim.plist", "ui/coin_anim.png");
    return true;
}

void CoinAnim::showCoinsAnim(int type) {
    // A layer without a parent attaches itself to the running scene; with no scene running, no
    // coins are made.
    if (!getParent()) {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return;
        scene->addChild(this);
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    for (int i = 0; i < kCoins; ++i) {
        eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("coin_anim_0.png");
        // Gives 0.01 to 0.10 seconds a frame, so the coins spin at different speeds.
        const float frameDelay = randomIn(1, 10) / 100.0f;
        coin->runAction(eng::RepeatForever::create(eng::Animate::create(
            eng::Animation::createWithFrameNamePattern("coin_anim_%d.png", 0, 19, frameDelay))));
        coin->setRotation(randomIn(0, 360));
        eng::Vec2 start, jump;
        float height = 0;
        if (type == ShowCoinFromSides) {
            const bool fromLeft = (Util::randNum() & 1u) == 0;
            start = eng::Vec2(fromLeft ? -100.0f : win.width + 100, 0);
            // With a window 1000 wide this is 600 to 1399, so a coin from the left, starting at
            // -100, lands between 500 and 1299. The right side mirrors it.
            const float across = win.width - 400 + randomIn(0, 800);
            jump = eng::Vec2(fromLeft ? across : -across, -100);
            height = 400 + randomIn(0, 200);
        } else {
            start = eng::Vec2(win.width / 2, -100);
            jump = eng::Vec2(randomIn(-800, 1600), 0);
            height = 400 + randomIn(0, 300);
        }
        coin->setPosition(start);
        addChild(coin);
        ++m_inFlight;
        // The delay is 0.0 to 0.9 seconds and the jump lasts one, so a coin lands within about 1.9
        // seconds.
        coin->runAction(eng::Sequence::create(eng::DelayTime::create(randomIn(0, 10) / 10.0f),
                                              eng::JumpBy::create(1.0f, jump, height, 1),
                                              eng::CallFuncWithNode::create(this, &CoinAnim::coinLanded)));
    }
}

void CoinAnim::coinLanded(eng::Node* coin) {
    coin->removeFromParent();
    // Leaving the parent may free the layer, so nothing may touch its members after this.
    if (--m_inFlight == 0) removeFromParent();
}
