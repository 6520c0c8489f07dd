#pragma once
// One mystery gift of the player.
class MysteryGift {
public:
    bool isCollected = false;
    int level = 0;
    int bonus = 0;
    int giftId = 0;
};
