#include "widgets/TimeCardPart.h"

#include <string>

#include "base/Create.h"

TimeCardPart* TimeCardPart::create(int number, int direction) {
    return eng::create<TimeCardPart>(number, direction);
}

bool TimeCardPart::init(int number, int direction) {
    const bool up = direction == CardPartUp;
    const std::string frame = "timecard_" + std::to_string(number) + (up ? "_up.png" : "_down.png");
    if (!initWithSpriteFrameName(frame)) return false;
    setAnchorPoint(up ? eng::Vec2(0.5f, 0) : eng::Vec2(0.5f, 1));
    return true;
}
