#pragma once
// One mystery gift as an engine object, so it can ride into the collect dialog.
#include "base/Ref.h"
#include "util/MysteryGift.h"

class ZQMysteryGift : public eng::Ref {
public:
    // A copy of the gift, in the current release pool.
    [[nodiscard]] static ZQMysteryGift* create(const MysteryGift& gift);

    bool isCollected = false;
    int level = 0;
    int bonus = 0;
    int giftId = 0;

private:
    ZQMysteryGift() = default;
};
