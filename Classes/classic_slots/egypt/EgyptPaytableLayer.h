#pragma once
// Egypt's pay table: the classic machines' pay-table pages with the values of Egypt's record.
#include "classic_slots/ThemedPaytableLayer.h"

class EgyptPaytableLayer final : public ThemedPaytableLayer {
public:
    // `theme` is Egypt's record (the scene's theme()); autoreleased, null when it cannot be built.
    [[nodiscard]] static EgyptPaytableLayer* create(const SlotsTheme& theme);

private:
    friend class ThemedPaytableLayer;
    using ThemedPaytableLayer::ThemedPaytableLayer;
};
