/*
 * Makes an autoreleased payment payload that callers must retain to keep.
 */
#include "platform/ZQPayData.h"

ZQPayData* ZQPayData::create() {
    auto* data = new ZQPayData();
    data->autorelease();
    return data;
}
