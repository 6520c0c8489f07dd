#include "scripting/UserData.h"
