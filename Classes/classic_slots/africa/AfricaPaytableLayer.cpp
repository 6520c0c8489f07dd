/*
 * Hands the record to the base's build, naming this class as the type.
 */
#include "classic_slots/africa/AfricaPaytableLayer.h"

AfricaPaytableLayer* AfricaPaytableLayer::create(const SlotsTheme& theme) {
    return build<AfricaPaytableLayer>(theme);
}
