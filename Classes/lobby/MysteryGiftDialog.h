#pragma once
// With no gift waiting: the level at which the next mystery gift comes.
#include "base/Create.h"
#include "dialog/Dialog.h"

class MysteryGiftDialog : public Dialog {
public:
    [[nodiscard]] static MysteryGiftDialog* create();
    void closeAction(eng::Ref* sender);

private:
    friend class eng::Creation;
    MysteryGiftDialog() = default;
    [[nodiscard]] bool initDialog();
};
