/*
 * Builds the strip in two steps: init() fails as a whole when the wheel button cannot be made,
 * while the gift button comes later through its own call and is simply left out when it cannot be
 * made.
 */
#include "lobby/BottomBar.h"

#include "base/Create.h"
#include "lobby/DailyRoulleteBtn.h"
#include "lobby/MysteryGiftButton.h"
#include "scene/Director.h"

namespace {

float windowWidth() {
    return eng::Director::getInstance()->getWinSize().width;
}

}  // namespace

BottomBar* BottomBar::create() {
    return eng::create<BottomBar>();
}

bool BottomBar::init() {
    if (!eng::Layer::init()) return false;
    DailyRoulleteBtn* wheel = DailyRoulleteBtn::create();
    if (!wheel) return false;
    wheel->setAnchorPoint(eng::Vec2(0.5f, 0));
    wheel->setPosition(eng::Vec2(140, 0));
    wheel->setScale(windowWidth() / kArtWidth);
    addChild(wheel);
    return true;
}

void BottomBar::setMysteryGiftBtn() {
    MysteryGiftButton* gift = MysteryGiftButton::create();
    if (!gift) return;
    const eng::Size size = gift->getContentSize();
    gift->setPosition(eng::Vec2(windowWidth() - size.width / 2, size.height / 2));
    // The place above came from the unscaled size; in a window 1136 wide the gift is then drawn at
    // 0.8.
    gift->setScale(windowWidth() / kArtWidth * 0.8f);
    addChild(gift);
}
