#include "lua/SlotsPayInfo.h"
