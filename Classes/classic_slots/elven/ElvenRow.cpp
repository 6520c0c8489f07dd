// Elven's row of the machine table.
#include "classic_slots/elven/ElvenIdentity.h"
#include "classic_slots/elven/ElvenSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kElvenRow;
const MachineTable::Row kElvenRow{kElvenIdentity, &ElvenLoadingScene::scene, &ElvenTheme::get,
                                  &ElvenSlotsScene::scene};
