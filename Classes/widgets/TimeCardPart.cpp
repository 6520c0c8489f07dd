#include "widgets/TimeCardPart.h"

#include <string>

TimeCardPart* TimeCardPart::create(int number, int direction) {
    auto* part = new TimeCardPart();
    if (!part->init(number, direction)) {
        delete part;
        return nullptr;
    }
    part->autorelease();
    return part;
}

bool TimeCardPart::init(int number, int direction) {
    const bool up = direction == CardPartUp;
    const std::string frame = "timecard_" + std::to_string(number) + (up ? "_up.png" : "_down.png");
    if (!initWithSpriteFrameName(frame)) return false;
    setAnchorPoint(up ? eng::Vec2(0.5f, 0) : eng::Vec2(0.5f, 1));
    return true;
}
