#pragma once
// Africa's pay table: the classic machines' pay-table pages with the values of Africa's record.
#include "classic_slots/ThemedPaytableLayer.h"

class AfricaPaytableLayer final : public ThemedPaytableLayer {
public:
    // `theme` is Africa's record (the scene's theme()); autoreleased, null when it cannot be built.
    [[nodiscard]] static AfricaPaytableLayer* create(const SlotsTheme& theme);

private:
    friend class ThemedPaytableLayer;
    using ThemedPaytableLayer::ThemedPaytableLayer;
};
