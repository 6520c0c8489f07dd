/*
 * Keeps the given picture name and priority as they are, unchecked.
 */
#include "classic_slots/records/WheelImageData.h"

WheelImageData::WheelImageData(const std::string& imgName, int priority)
    : imgName(imgName), priority(priority) {}
