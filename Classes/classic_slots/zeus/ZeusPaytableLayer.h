#pragma once
// Zeus's pay table: the classic machines' pay-table pages with the values of Zeus's record.
#include "classic_slots/ThemedPaytableLayer.h"

class ZeusPaytableLayer final : public ThemedPaytableLayer {
public:
    // `theme` is Zeus's record (the scene's theme()); autoreleased, null when it cannot be built.
    [[nodiscard]] static ZeusPaytableLayer* create(const SlotsTheme& theme);

private:
    friend class ThemedPaytableLayer;
    using ThemedPaytableLayer::ThemedPaytableLayer;
};
