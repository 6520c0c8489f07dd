/*
 * Keeps at most one child picture and replaces it whenever the count is set. update() takes the
 * count from the shared DataCenter, so it has to be called after the level changes.
 */
#include "widgets/BonusCountControl.h"

#include <string>

#include "base/Create.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

BonusCountControl* BonusCountControl::create() {
    return eng::create<BonusCountControl>();
}

bool BonusCountControl::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(157, 4));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    return true;
}

void BonusCountControl::setCount(int count) {
    // The old picture goes first, so an out-of-range count leaves the strip empty.
    if (m_picture) {
        m_picture->removeFromParent();
        m_picture.reset();
    }
    if (count < 1 || count > 5) return;
    // A count of 3 loads "ui/bonus_count_3.png".
    m_picture = eng::Sprite::create("ui/bonus_count_" + std::to_string(count) + ".png");
    m_picture->setAnchorPoint(eng::Vec2(0, 0));
    m_picture->setPosition(eng::Vec2(0, 0));
    addChild(m_picture.get());
}

void BonusCountControl::update() {
    setCount(Singleton<DataCenter>::getInstance()->bonus_level);
}
