#pragma once
// The lobby's bottom strip: the prize-wheel button at the left and, once the player has mystery
// gifts to look forward to, the mystery-gift button at the right. Both scale with the window's
// width against the 1136-wide art.
#include "scene/Scene.h"

class BottomBar : public eng::Layer {
public:
    static constexpr float kArtWidth = 1136.0f;

    [[nodiscard]] static BottomBar* create();
    [[nodiscard]] bool init() override;

    // Adds a mystery-gift button at the bar's right end.
    void setMysteryGiftBtn();
};
