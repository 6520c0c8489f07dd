#pragma once
// Elven's pay table: the classic machines' pay-table pages with the values of Elven's record.
#include "classic_slots/ThemedPaytableLayer.h"

class ElvenPaytableLayer final : public ThemedPaytableLayer {
public:
    // `theme` is Elven's record (the scene's theme()); autoreleased, null when it cannot be built.
    [[nodiscard]] static ElvenPaytableLayer* create(const SlotsTheme& theme);

private:
    friend class ThemedPaytableLayer;
    using ThemedPaytableLayer::ThemedPaytableLayer;
};
