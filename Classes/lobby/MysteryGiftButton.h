#pragma once
// The mystery-gift button at the right of the lobby's bottom bar. For now an empty sprite holds its
// place; the waiting count and the collect dialogs come with the mystery gifts.
#include "art/Sprite.h"

class MysteryGiftButton : public eng::Sprite {
public:
    [[nodiscard]] static MysteryGiftButton* create();
};
