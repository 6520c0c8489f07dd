/*
 * Shows one of two guide layouts, each with a single button wired to onAction(). The callback
 * given to create() is held by reference until that tap, which dismisses the dialog and then runs
 * it.
 */
#include "dialog/GuideDialog.h"

#include "base/Create.h"
#include "scene/Director.h"

GuideDialog* GuideDialog::create(GuideType type, eng::CallFunc* callback) {
    return eng::createWith<GuideDialog>(&GuideDialog::initWithType, type, callback);
}

bool GuideDialog::initWithType(GuideType type, eng::CallFunc* callback) {
    if (!Dialog::init()) return false;
    m_callback = callback;
    if (type == GuideTypeSlots) {
        ZQButton* icon = ZQButton::create("icon_slots_aladdin.png", true);
        icon->setScale(0.8f);
        icon->setPosition(eng::Vec2(195, 430));
        icon->addTargetWithActionForControlEvents(this, &GuideDialog::onAction,
                                                  eng::ControlEvent::TouchUpInside);
        getContentLayer()->addChild(icon);
        eng::Sprite* picture = eng::Sprite::create("ui/slots_guide.png");
        picture->setPosition(eng::Vec2(580, 320));
        getContentLayer()->addChild(picture);
    } else {
        // The collection guide sits on the window's bottom edge, outside the content.
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        eng::Sprite* strip = eng::Sprite::create();
        // The strip has a fixed width and is centred on the window, so a narrower window cuts both
        // ends equally. In one 960 wide its left edge is at 480 - 568 = -88, which puts the button
        // at x 920.
        strip->setContentSize(eng::Size(1136, 117));
        strip->setAnchorPoint(eng::Vec2(0.5f, 0));
        // The dialog's own origin is the window's lower-left corner.
        strip->setPosition(eng::Vec2(win.width / 2, 0));
        addChild(strip);
        addButton(strip, "ui/collection_btn.png", eng::Vec2(1008, 40), &GuideDialog::onAction);
        eng::Sprite* picture = eng::Sprite::create("ui/collect_guide.png");
        picture->setPosition(eng::Vec2(750, 170));
        strip->addChild(picture);
    }
    setDialogColor(eng::Color4B(0, 0, 0, 200));
    return true;
}

void GuideDialog::onAction(eng::Ref*) {
    dismiss();
    // The local reference keeps the action alive while it runs, and the member is emptied first so
    // that a repeated call cannot run it again.
    eng::RefPtr<eng::CallFunc> callback = m_callback;
    m_callback.reset();
    run(callback);
}
