/*
 * Makes an autoreleased prize-wheel payload, freed with its pool unless retained.
 */
#include "platform/ZQRoulettePayData.h"

ZQRoulettePayData* ZQRoulettePayData::create() {
    auto* data = new ZQRoulettePayData();
    data->autorelease();
    return data;
}
