#pragma once
// The prize-wheel button at the left of the lobby's bottom bar. For now an empty sprite holds its
// place; the mini wheel, its arrow and the wheel's configuration come with the prize wheel.
#include "art/Sprite.h"

class DailyRoulleteBtn : public eng::Sprite {
public:
    [[nodiscard]] static DailyRoulleteBtn* create();
};
