#include "lua/PlayerInfo.h"
