#include "scripting/SlotsPayInfo.h"
