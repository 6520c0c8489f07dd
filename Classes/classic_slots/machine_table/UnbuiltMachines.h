#pragma once
// The built-in machines whose screens are not built yet: each opens the placeholder, and the lobby
// and the demo server know its id, words and art files from here. A machine that is built moves its
// entry into its own folder's identity header and its row into the machine table.
// Standard library only: the demo server reads it too.
#include <iterator>

#include "classic_slots/records/MachineIdentity.h"

};
