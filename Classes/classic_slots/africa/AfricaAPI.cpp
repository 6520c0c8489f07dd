/*
 * Keeps the request's virtual destructor out of line, in one translation unit.
 */
#include "classic_slots/africa/AfricaAPI.h"

AfricaAPI::~AfricaAPI() = default;
