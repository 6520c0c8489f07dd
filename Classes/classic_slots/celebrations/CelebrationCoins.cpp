/*
 * Makes the coins and the helpers for totals and timing that the celebrations share. rainCoin()
 * builds on addCoin(), which takes its turning from spinning(), which in turn draws on the
 * animations spin() keeps per pace. loadAtlas() has to run before the first coin, because coins
 * are created by frame name.
 */
#include "classic_slots/celebrations/CelebrationCoins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "art/Animate.h"
#include "art/FrameCache.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "ui/Particles.h"
#include "util/Util.h"

void CelebrationCoins::loadAtlas() {
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/coin_anim.plist", "ui/coin_anim.png");
}

eng::SpriteBatch* CelebrationCoins::createBatch() {
    return eng::SpriteBatch::create("ui/coin_anim.png", 29);
}

std::int64_t CelebrationCoins::whole(double total) {
    // Written as a negated test so that a total that is not a number also gives 0.
    if (!(total > 0)) return 0;
    // The limit lies just under 2 to the power 63, about 9.223e18; converting a larger value to a
    // 64-bit integer would be undefined.
    if (total >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(total);
}

bool CelebrationCoins::timed(float seconds) {
    // Exactly 1 s is refused as well, because callers work with the length minus 1 and
    // BigWinLayer's step divides by it.
    return std::isfinite(seconds) && seconds > 1.0f;
}

void CelebrationCoins::addParticles(eng::Node* parent, const eng::Vec2& at, float seconds) {
    eng::Particles* particles = eng::Particles::create("particle/bigwin_particle.plist");
    particles->setTextureFile("particle/bigwin_particle.png");
    particles->setPosition(at);
    particles->setDuration(timed(seconds) ? seconds : 0);
    particles->setLife(timed(seconds) ? seconds - 1.0f : 0);
    parent->addChild(particles);
}

unsigned CelebrationCoins::r() {
    return Util::randNum();
}

eng::Animation* CelebrationCoins::spin(unsigned pace) {
    // A reference to the slot, so filling it below fills the cache. Pace 0 gives 0.01 s a frame
    // and pace 9 gives 0.1 s, so a turn of 20 frames lasts 0.2 to 2 s. The index is not checked:
    // it must be below kPaces.
    eng::RefPtr<eng::Animation>& spin = m_spins[pace];
    if (!spin)
        spin = eng::Animation::createWithFrameNamePattern("coin_anim_%d.png", 0, 19, (pace + 1) * 0.01f);
    return spin.get();
}

eng::Action* CelebrationCoins::spinning() {
    return eng::RepeatForever::create(eng::Animate::create(spin(r() % kPaces)));
}

eng::Sprite* CelebrationCoins::rainCoin(eng::SpriteBatch* batch) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The lower bound of 1 keeps the remainder from dividing by zero when the window has no width.
    const float x = static_cast<float>(r() % static_cast<unsigned>(std::max(win.width, 1.0f)));
    eng::Sprite* coin = addCoin(batch, eng::Vec2(x, win.height + 50), 0.5f);
    const float wait = static_cast<float>(r() % 10) / 10;
    const float fall = static_cast<float>(r() % 10) / 10;
    coin->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                          eng::MoveBy::create(fall, eng::Vec2(0, -win.height - 50)),
                                          eng::RemoveSelf::create()));
    return coin;
}

eng::Sprite* CelebrationCoins::addCoin(eng::SpriteBatch* batch, const eng::Vec2& at, float scale) {
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("coin_anim_0.png");
    coin->setPosition(at);
    batch->addChild(coin, kZOrder);
    coin->runAction(spinning());
    coin->setScale(scale);
    coin->setRotation(static_cast<float>(r()));
    return coin;
}
