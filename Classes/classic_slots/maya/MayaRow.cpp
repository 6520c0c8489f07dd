// Maya's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/maya/MayaIdentity.h"
#include "classic_slots/maya/MayaSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kMayaRow;
const MachineTable::Row kMayaRow{kMayaIdentity, &MayaLoadingScene::scene, &MayaTheme::get,
                                 &MayaSlotsScene::scene};
