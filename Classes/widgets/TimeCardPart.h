#pragma once
// One half of a flip-clock digit: the frame "timecard_<n>_up.png" (anchored at its bottom edge) or
// "timecard_<n>_down.png" (anchored at its top edge), so both halves meet at the card's centre line.
#include "art/Sprite.h"
#include "base/Create.h"

enum cardPartDirection { CardPartUp = 0, CardPartDown = 1 };

class TimeCardPart : public eng::Sprite {
public:
    [[nodiscard]] static TimeCardPart* create(int number, int direction);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(int number, int direction);

private:
    friend class eng::Creation;
    TimeCardPart() = default;
};
