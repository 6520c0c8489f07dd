// Egypt's row of the machine table.
#include "classic_slots/egypt/EgyptIdentity.h"
#include "classic_slots/egypt/EgyptSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kEgyptRow;
const MachineTable::Row kEgyptRow{kEgyptIdentity, &EgyptLoadingScene::scene, &EgyptTheme::get,
                                  &EgyptSlotsScene::scene};
