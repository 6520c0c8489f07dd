#include "lobby/MysteryGiftButton.h"

MysteryGiftButton* MysteryGiftButton::create() {
    return eng::createNode<MysteryGiftButton>();
}
