/*
 * Joins the platform's path and the name with nothing between them, so a separator must already be
 * in one of the two.
 */
#include "classic_slots/dialogs/ResUtil.h"

#include "platform/PlatformAPI.h"

std::string ResUtil::getResPath(const std::string& name) {
    return PlatformAPI::getExtpath() + name;
}
