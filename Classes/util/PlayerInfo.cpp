#include "util/PlayerInfo.h"
