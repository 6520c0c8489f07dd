/*
 * Keeps the lobby's gift button in step with the gift list in DataCenter. The visible parts are
 * built once, when the first enter transition has finished; updateUI then sets the badge or starts
 * the button's departure. While on stage the button listens for the collect notification, which
 * makes it count again. Opacity and rotation are overridden so that actions run on the button
 * reach its parts too.
 */
#include "lobby/MysteryGiftButton.h"

#include <string>

#include "base/Create.h"
#include "lobby/MysteryCollectDialog.h"
#include "lobby/MysteryGiftDialog.h"
#include "lobby/ZQMysteryGift.h"
#include "scene/actions/Actions.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

constexpr const char* kImage = "ui/lobby/mystery_gift/mystery_gift_btn.png";
constexpr const char* kCollected = "collectMysteryGift";

}  // namespace

MysteryGiftButton* MysteryGiftButton::create() {
    return eng::create<MysteryGiftButton>();
}

bool MysteryGiftButton::init() {
    if (!initWithFile(kImage)) return false;
    // Stays hidden until build() fades the button in.
    eng::Sprite::setOpacity(0);
    return true;
}

void MysteryGiftButton::build() {
    // The button can enter the stage more than once; this flag keeps a later entry from adding a
    // second set of children.
    m_built = true;
    const eng::Size size = getContentSize();
    const eng::Vec2 centre(size.width / 2, size.height / 2);
    ZQButton* button = ZQButton::create(kImage, false);
    if (button) {
        button->setPosition(centre);
        button->addTargetWithActionForControlEvents(this, &MysteryGiftButton::onClickCollect,
                                                    eng::ControlEvent::TouchUpInside);
        addChild(button);
    }
    eng::Sprite* shadow = eng::Sprite::create("ui/lobby/mystery_gift/mystery_gift_btn_shadow.png");
    shadow->setPosition(centre);
    // Order -1 puts the shadow and the light behind the parts added at the default order; the tags
    // let startGlow find both again.
    addChild(shadow, -1, kShadowTag);
    eng::Sprite* light = eng::Sprite::create("ui/lobby/mystery_gift/mystery_gift_btn_light.png");
    light->setPosition(centre);
    addChild(light, -1, kLightTag);

    m_badge = eng::Sprite::create("ui/lobby/mystery_gift/mystery_gift_count_bg.png");
    m_badge->setPosition(centre);
    addChild(m_badge.get());
    // The "5" is only a starting text: updateUI runs right after build() and replaces or hides it.
    m_count = eng::TextLabel::create("5", "fonts/Bebas Neue.ttf", 27);
    m_count->setPosition(eng::Vec2(102, 75));
    m_badge->addChild(m_count.get());

    // This has to follow the addChild calls, because setOpacity reaches only children that already
    // exist. The glow waits for the fade to end, since the fade also writes the children's opacity
    // and the two would fight over it.
    setOpacity(0);
    runAction(eng::Sequence::create(eng::FadeIn::create(1.0f),
                                    eng::CallFunc::create(this, &MysteryGiftButton::startGlow)));
}

void MysteryGiftButton::startGlow() {
    if (eng::Node* shadow = getChildByTag(kShadowTag)) {
        // One shadow cycle lasts 5 + 1 + 1 = 7 seconds and one light cycle 3 + 1.5 + 1 = 5.5, so
        // the two pulses drift against each other.
        shadow->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(5.0f), eng::FadeTo::create(1.0f, 100), eng::FadeTo::create(1.0f, 255))));
    }
    if (eng::Node* light = getChildByTag(kLightTag)) {
        light->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(3.0f), eng::FadeTo::create(1.5f, 120), eng::FadeTo::create(1.0f, 255))));
        // Turning is a separate endless action beside the pulse: 30 degrees in 2 seconds makes a
        // full turn in 24.
        light->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 30.0f)));
    }
}

void MysteryGiftButton::onEnterTransitionDidFinish() {
    eng::Sprite::onEnterTransitionDidFinish();
    if (!m_built) build();
    updateUI();
    // updateUI may just have decided that the button goes. It must then neither listen again nor
    // start the wobble over its fade-out.
    if (m_leaving) return;
    eng::Notifier::getInstance()->addObserver(this, &MysteryGiftButton::onCollectGift, kCollected);
    // Rests for 5 seconds, then swings to -10, 10 and back to 0 degrees within 0.4 seconds.
    runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(5.0f), eng::RotateTo::create(0.1f, -10.0f),
                              eng::RotateTo::create(0.2f, 10.0f), eng::RotateTo::create(0.1f, 0.0f))));
}

void MysteryGiftButton::onExit() {
    eng::Notifier::getInstance()->removeObserver(this, kCollected);
    eng::Sprite::onExit();
}

void MysteryGiftButton::updateUI() {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    int waiting = 0;
    // Three gifts with one collected give 2, which the badge shows; with 0 both badge and number
    // are hidden.
    for (const MysteryGift& gift : dc->mysteryGifts) waiting += gift.isCollected ? 0 : 1;
    if (m_badge) m_badge->setVisible(waiting > 0);
    if (m_count) {
        m_count->setVisible(waiting > 0);
        if (waiting > 0) m_count->setString(std::to_string(waiting));
    }
    // An aim level of 0 or less counts as no next gift. m_leaving lets the departure start only
    // once, however often this is called.
    if (waiting == 0 && dc->mysteryGiftAimLevel <= 0 && !m_leaving) {
        m_leaving = true;
        eng::Notifier::getInstance()->removeObserver(this, kCollected);
        // A running fade-in or wobble would work against the fade-out, so all actions end first;
        // RemoveSelf then takes the button away once it is invisible.
        stopAllActions();
        runAction(eng::Sequence::create(eng::FadeOut::create(1.0f), eng::RemoveSelf::create()));
    }
}

void MysteryGiftButton::onCollectGift(eng::Ref*) {
    eng::Notifier::getInstance()->postNotification("updateAccount");
    updateUI();
}

void MysteryGiftButton::onClickCollect(eng::Ref*) {
    SoundManager::getInstance()->playSound("sound/mystery_chest", false);
    // The first uncollected gift in list order is the one offered. The return stands outside the
    // dialog check, so the level dialog below opens only when no gift waits, not when a collect
    // dialog could not be made.
    for (const MysteryGift& gift : Singleton<DataCenter>::getInstance()->mysteryGifts) {
        if (gift.isCollected) continue;
        MysteryCollectDialog* dialog = MysteryCollectDialog::create(ZQMysteryGift::create(gift));
        if (dialog) dialog->show();
        return;
    }
    MysteryGiftDialog* dialog = MysteryGiftDialog::create();
    if (dialog) dialog->show();
}

void MysteryGiftButton::setOpacity(std::uint8_t opacity) {
    eng::Sprite::setOpacity(opacity);
    for (eng::Node* child : getChildren()) {
        child->setOpacity(opacity);
        // Two levels are needed because the count label is a child of the badge, not of the
        // button.
        for (eng::Node* grandchild : child->getChildren()) grandchild->setOpacity(opacity);
    }
}

void MysteryGiftButton::setRotationX(float degrees) {
    eng::Sprite::setRotationX(degrees);
    // With the button at 10 degrees the badge is set to -10 and the sum is 0. Before build() there
    // is no badge to turn.
    if (m_badge) m_badge->setRotationX(-degrees);
}

void MysteryGiftButton::setRotationY(float degrees) {
    eng::Sprite::setRotationY(degrees);
    if (m_badge) m_badge->setRotationY(-degrees);
}
