/*
 * Gives the request class's private virtual destructor its one out-of-line definition.
 */
#include "classic_slots/egypt/EgyptAPI.h"

EgyptAPI::~EgyptAPI() = default;
