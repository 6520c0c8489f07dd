#include "scripting/PlayerInfo.h"
