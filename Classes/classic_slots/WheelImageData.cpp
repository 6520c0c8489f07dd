/*
 * Builds the picture record by storing both arguments as given.
 */
#include "classic_slots/WheelImageData.h"

WheelImageData::WheelImageData(const std::string& imgName, int priority)
    : imgName(imgName), priority(priority) {}
