/*
 * Shows the player's level and level-up bonus, both read from DataCenter, in a dialog that stays
 * closed to taps at first. The layout is built during init with the bonus at 0; showing starts the
 * sound, the bonus number and the timer that unlocks closing; the stars and particles wait until
 * the dialog has appeared. A background tap is ignored while m_canDismiss is false, and after that
 * it dismisses and uses up the callback.
 */
#include "dialog/LevelUpDialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "base/Create.h"
#include "scene/actions/Actions.h"
#include "ui/Particles.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/NumberLabel.h"
#include "widgets/SoundManager.h"

namespace {

const eng::Vec2 kCentre(480, 320);

eng::Sprite* starburst(const char* file, float degrees) {
    eng::Sprite* burst = eng::Sprite::create(file);
    burst->setPosition(kCentre);
    burst->setScale(2.0f);
    // Each half second adds `degrees`, so 30 gives a steady 60 degrees a second and -30 the same
    // speed the other way.
    burst->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, degrees)));
    return burst;
}

// The digits of a level and where they stand.
std::vector<std::pair<int, float>> digits(int level) {
    // Clamping keeps every entry a single digit: 12345 is drawn as 9999 and -5 as 0. Each row is
    // centred on x = 480, so the spacing changes with the number of digits. 1207 splits into 1, 2,
    // 0 and 7 at 384, 448, 512 and 576.
    const int l = std::clamp(level, 0, LevelUpDialog::kHighestLevel);
    if (l > 999) return {{l / 1000, 384}, {l % 1000 / 100, 448}, {l % 100 / 10, 512}, {l % 10, 576}};
    if (l > 99) return {{l / 100, 412}, {l % 100 / 10, 480}, {l % 10, 548}};
    if (l > 9) return {{l / 10, 448}, {l % 10, 512}};
    return {{l, 480}};
}

}  // namespace

LevelUpDialog* LevelUpDialog::create(eng::CallFunc* callback) {
    return eng::create<LevelUpDialog>(callback);
}

LevelUpDialog::~LevelUpDialog() {
    // Drops an allowDismiss timer that has not fired yet, so it cannot call into a destroyed
    // dialog.
    unscheduleAllSelectors();
}

bool LevelUpDialog::init(eng::CallFunc* callback) {
    if (!Dialog::init()) return false;
    m_canDismiss = false;
    m_callback = callback;
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/level_up.plist", "ui/level_up.pvr.ccz");
    eng::Node* content = getContentLayer();
    content->addChild(starburst("ui/level_up_starburst_1.png", 30), 0);
    content->addChild(starburst("ui/level_up_starburst_2.png", -30), 0);
    eng::Sprite* bonusBg = eng::Sprite::createWithSpriteFrameName("level_up_bonus_bg.png");
    bonusBg->setPosition(kCentre);
    content->addChild(bonusBg, 1);

    for (const auto& [digit, x] : digits(Singleton<DataCenter>::getInstance()->level)) {
        char name[32];
        std::snprintf(name, sizeof name, "level_up_num_%d.png", digit);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
        sprite->setScale(0.5f);
        sprite->setPosition(eng::Vec2(x, 392));
        content->addChild(sprite, 1);
    }

    m_bonusLabel = NumberLabel::create(0, "fonts/Bebas Neue.ttf", 40, "$", "", NumberFormatOriginal);
    if (!m_bonusLabel) return false;
    // The label is a child of the bonus background, so half that picture's width centres it
    // whatever the art's size.
    m_bonusLabel->setPosition(eng::Vec2(bonusBg->getContentSize().width / 2, 110));
    bonusBg->addChild(m_bonusLabel.get(), 1);
    return true;
}

void LevelUpDialog::show() {
    retain();
    Dialog::show();
    SoundManager::getInstance()->playSound("sound/level_up", false);
    m_bonusLabel->setNumber(Singleton<DataCenter>::getInstance()->leveled_up_bonus, true, 2.0f);
    // The wait is counted from showing, not from creation, so a dialog prepared early still holds
    // for the full two seconds.
    scheduleOnce(&LevelUpDialog::allowDismiss, kDismissAfterSeconds);
    release();
}

void LevelUpDialog::allowDismiss(float) {
    setCanDismiss();
}

void LevelUpDialog::setCanDismiss() {
    m_canDismiss = true;
}

void LevelUpDialog::onBackgroundClicked() {
    if (!m_canDismiss) return;
    // Dismissing may drop the last outside reference, and m_callback is still read after it.
    retain();
    dismiss();
    // Moving the callback out leaves the member empty, so a further tap finds nothing to run.
    eng::RefPtr<eng::CallFunc> callback = std::move(m_callback);
    if (callback) callback->execute();
    release();
}

void LevelUpDialog::dialogDidAppear() {
    Dialog::dialogDidAppear();
    showBlustStar();
    eng::Particles* particles = eng::Particles::create("particle/level_up.plist");
    particles->setTextureFile("particle/star.png");
    particles->setPosition(kCentre);
    getContentLayer()->addChild(particles);
}

void LevelUpDialog::showBlustStar() {
    struct Star {
        eng::Vec2 to;
        float scaleX, scaleY;
    };
    // The targets mirror each other around x = 480: 312 and 648 are both 168 away, 270 and 690
    // both 210. A negative scale flips the picture on that axis, so the last star is turned on
    // both.
    for (const Star& s : {Star{{312, 480}, 0.7f, 0.7f}, Star{{648, 480}, -0.7f, 0.7f},
                          Star{{270, 310}, 1.0f, 1.0f}, Star{{690, 310}, -1.0f, -1.0f}}) {
        eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("level_up_star.png");
        star->setPosition(kCentre);
        star->setScale(0);
        getContentLayer()->addChild(star);
        star->runAction(eng::Spawn::create(eng::MoveTo::create(0.35f, s.to),
                                           eng::ScaleTo::create(0.35f, s.scaleX, s.scaleY)));
    }
}
