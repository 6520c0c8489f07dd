/*
 * Plays one banner pass for five or six of a kind. init loads the art and parks the banner off
 * screen; show5KindWin or show6KindWin then picks the sound, and for six the picture, and run
 * joins the running scene and starts the moves.
 */
#include "classic_slots/celebrations/KindWinLayer.h"

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "classic_slots/celebrations/CelebrationCoins.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "widgets/SoundManager.h"

KindWinLayer* KindWinLayer::create() {
    return eng::create<KindWinLayer>();
}

bool KindWinLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/big_win_anim.plist",
                                                            "ui/big_win_anim.pvr.ccz");
    CelebrationCoins::loadAtlas();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_banner = eng::Sprite::create("ui/5_kind_win.png");
    // The centre starts half a window beyond the right edge: x = 1440 when the window is 960 wide.
    // The exit move ends at -480, as far beyond the left edge.
    m_banner->setPosition(eng::Vec2(1.5f * win.width, win.height / 2));
    addChild(m_banner.get());
    return true;
}

void KindWinLayer::show5KindWin() {
    if (getParent()) return;
    run("sound/five_of_kind");
}

void KindWinLayer::show6KindWin() {
    // Tested before the picture is swapped, so a call during a pass cannot change the banner on
    // show.
    if (getParent()) return;
    static_cast<void>(m_banner->initWithFile("ui/6_kind_win.png"));  // a missing picture is a placeholder
    run("sound/six_of_kind");
}

void KindWinLayer::run(const char* sound) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(this);
    SoundManager::getInstance()->playSound(sound, false);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_banner->runAction(eng::Sequence::create(
        eng::EaseElasticOut::create(eng::MoveTo::create(1.0f, eng::Vec2(win.width / 2, win.height / 2)),
                                    1.0f),
        eng::DelayTime::create(1.0f),
        eng::EaseElasticIn::create(eng::MoveTo::create(1.0f, eng::Vec2(-win.width / 2, win.height / 2)),
                                   1.0f)));
    // The 3 s match the banner's 1 s in, 1 s wait and 1 s out; change them together, or the layer
    // leaves too early or lingers.
    runAction(eng::Sequence::create(eng::DelayTime::create(3.0f), eng::RemoveSelf::create()));
}
