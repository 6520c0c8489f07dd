/*
 * Shows the level that brings the next mystery gift, once in a sentence and once as a number on
 * the picture. Everything is laid out in initDialog from the DataCenter value of that moment, and
 * the close button is the only control added here.
 */
#include "lobby/MysteryGiftDialog.h"

#include <string>

#include "art/Sprite.h"
#include "base/Create.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

MysteryGiftDialog* MysteryGiftDialog::create() {
    return eng::createWith<MysteryGiftDialog>(&MysteryGiftDialog::initDialog);
}

bool MysteryGiftDialog::initDialog() {
    if (!Dialog::init()) return false;
    eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName("mystery_gift_dialog_bg.png");
    bg->setPosition(eng::Vec2(480, 320));
    getContentLayer()->addChild(bg);
    const float w = bg->getContentSize().width, h = bg->getContentSize().height;

    ZQButton* close = ZQButton::create("close_x_btn.png", true);
    // Without its close button the dialog would offer no control for leaving it, so creation fails
    // instead.
    if (!close) return false;
    close->setPosition(eng::Vec2(w - 6, h - 40));
    close->addTargetWithActionForControlEvents(this, &MysteryGiftDialog::closeAction,
                                               eng::ControlEvent::TouchUpInside);
    bg->addChild(close);

    // Read once: an aim of 20 appears in both labels, and a later change shows only in a newly
    // made dialog.
    const int aim = Singleton<DataCenter>::getInstance()->mysteryGiftAimLevel;
    eng::TextLabel* text = eng::TextLabel::create(
        "When you reach level " + std::to_string(aim) + ",\nYou'll get mystery gift with a lot chips.",
        "fonts/Bebas Neue.ttf", 30);
    text->setPosition(eng::Vec2(w / 2, h / 2 + 100));
    bg->addChild(text);
    eng::TextLabel* level = eng::TextLabel::create(std::to_string(aim), "Arial", 35);
    // Offsets count from the middle of the background, so the number keeps its place on the
    // picture wherever that stands. The vertical scale flattens the digits to three quarters of
    // their height.
    level->setPosition(eng::Vec2(w / 2 - 145, h / 2 - 65));
    level->setScaleY(0.75f);
    level->setColor(eng::Color3B(108, 56, 0));
    level->enableOutline(eng::Color3B(0, 0, 0), 1);
    bg->addChild(level);
    return true;
}

void MysteryGiftDialog::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
}
