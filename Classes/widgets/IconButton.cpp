/*
 * Adds a level badge to a picture button when it is neither unlocked nor owned. That choice is
 * made once, in init(), from the flags passed in.
 */
#include "widgets/IconButton.h"

#include "base/Create.h"
#include "widgets/LockControl.h"

IconButton* IconButton::create(const char* image, int level, bool unlocked, bool owned) {
    return eng::create<IconButton>(image, level, unlocked, owned);
}

bool IconButton::init(const char* image, int level, bool unlocked, bool owned) {
    if (!ZQButton::init(image, false)) return false;
    m_unlocked = unlocked;
    m_owned = owned;
    if (!unlocked && !owned) {
        LockControl* lock = LockControl::create(level);
        lock->setPosition(eng::Vec2(100, 50));
        addChild(lock);
    }
    return true;
}
