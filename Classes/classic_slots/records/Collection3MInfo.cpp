#include "classic_slots/records/Collection3MInfo.h"

// A plain record: nothing to define here, but the header is compiled on its own,
// so it keeps every include it needs.
