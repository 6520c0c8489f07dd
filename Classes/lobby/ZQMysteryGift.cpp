/*
 * Copies the gift's fields by value; whoever needs the object beyond the current pool must retain
 * it.
 */
#include "lobby/ZQMysteryGift.h"

ZQMysteryGift* ZQMysteryGift::create(const MysteryGift& gift) {
    auto* object = new ZQMysteryGift();
    object->isCollected = gift.isCollected;
    object->level = gift.level;
    object->bonus = gift.bonus;
    object->giftId = gift.giftId;
    object->autorelease();
    return object;
}
