/*
 * Passes the given record to the inherited build, which makes the layer.
 */
#include "classic_slots/egypt/EgyptPaytableLayer.h"

EgyptPaytableLayer* EgyptPaytableLayer::create(const SlotsTheme& theme) {
    return build<EgyptPaytableLayer>(theme);
}
