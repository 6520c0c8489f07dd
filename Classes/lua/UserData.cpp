#include "lua/UserData.h"
