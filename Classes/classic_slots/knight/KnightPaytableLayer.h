#pragma once
// Knight's pay table: the classic machines' pay-table pages with the values of Knight's record.
#include "classic_slots/ThemedPaytableLayer.h"

class KnightPaytableLayer final : public ThemedPaytableLayer {
public:
    // `theme` is Knight's record (the scene's theme()); autoreleased, null when it cannot be built.
    [[nodiscard]] static KnightPaytableLayer* create(const SlotsTheme& theme);

private:
    friend class ThemedPaytableLayer;
    using ThemedPaytableLayer::ThemedPaytableLayer;
};
