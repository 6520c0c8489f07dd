/*
 * Gives the request class's private virtual destructor its one out-of-line definition.
 */
#include "classic_slots/elven/ElvenAPI.h"

ElvenAPI::~ElvenAPI() = default;
