/*
 * Assembles a plate, a caption and a turning wheel around the layer's origin, all in init(). The
 * layer takes the plate's size. On leaving the stage the base class goes first, then the layer's
 * actions are stopped and it is cleaned up.
 */
#include "widgets/LoadingControl.h"

#include "art/Sprite.h"
#include "base/Create.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"

LoadingControl* LoadingControl::create() {
    return eng::create<LoadingControl>();
}

bool LoadingControl::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* plate = eng::Sprite::create("ui/small_loading_bg.png");
    plate->setOpacity(220);
    addChild(plate);
    setContentSize(plate->getContentSize());
    eng::TextLabel* text = eng::TextLabel::create("LOADING...", "fonts/Bebas Neue.ttf", 32);
    text->setPosition(eng::Vec2(35, 2));
    addChild(text);
    eng::Sprite* wheel = eng::Sprite::create("ui/loading.png");
    wheel->setPosition(eng::Vec2(-70, 2));
    addChild(wheel);
    // One full turn a second, repeated without end.
    wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
    return true;
}

void LoadingControl::onExit() {
    eng::Layer::onExit();
    stopAllActions();
    cleanup();
}
