/*
 * Creates the pay table through the base class's build template.
 */
#include "classic_slots/knight/KnightPaytableLayer.h"

KnightPaytableLayer* KnightPaytableLayer::create(const SlotsTheme& theme) {
    return build<KnightPaytableLayer>(theme);
}
