/*
 * Makes the pay table by handing the given record to the inherited build.
 */
#include "classic_slots/zeus/ZeusPaytableLayer.h"

ZeusPaytableLayer* ZeusPaytableLayer::create(const SlotsTheme& theme) {
    return build<ZeusPaytableLayer>(theme);
}
