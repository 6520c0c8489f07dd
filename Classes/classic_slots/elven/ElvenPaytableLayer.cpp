/*
 * Passes the given record to the inherited build, which makes the layer.
 */
#include "classic_slots/elven/ElvenPaytableLayer.h"

ElvenPaytableLayer* ElvenPaytableLayer::create(const SlotsTheme& theme) {
    return build<ElvenPaytableLayer>(theme);
}
