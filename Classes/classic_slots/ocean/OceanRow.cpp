// Ocean's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/ocean/OceanIdentity.h"
#include "classic_slots/ocean/OceanSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kOceanRow;
const MachineTable::Row kOceanRow{kOceanIdentity, &OceanLoadingScene::scene, &OceanTheme::get,
                                  &OceanSlotsScene::scene};
