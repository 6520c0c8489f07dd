/*
 * Gives the request class's destructor its single definition, outside the header.
 */
#include "classic_slots/zeus/ZeusAPI.h"

ZeusAPI::~ZeusAPI() = default;
