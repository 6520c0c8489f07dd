// Witch's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/witch/WitchIdentity.h"
#include "classic_slots/witch/WitchSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kWitchRow;
const MachineTable::Row kWitchRow{kWitchIdentity, &WitchLoadingScene::scene, &WitchTheme::get,
                                  &WitchSlotsScene::scene};
