#include "lua/Element.h"
