#pragma once
// The diamond that flies from the spin button towards the level bar: after a delay it follows a
// bezier to the end point in half the flight, then circles into the centre point, shrinking, in
// the other half, and leaves its parent.
#include "art/Sprite.h"
#include "base/Create.h"

class LevelDiamond : public eng::Sprite {
public:
    [[nodiscard]] static LevelDiamond* create();

    // Points in the coordinates of the diamond's parent; times in seconds.
    void move(const eng::Vec2& start, const eng::Vec2& end, const eng::Vec2& control1,
              const eng::Vec2& control2, const eng::Vec2& centre, float duration, float delay);

private:
    friend class eng::Creation;
    LevelDiamond() = default;
};
