#include "scripting/Element.h"
