// Africa's row of the machine table.
#include "classic_slots/africa/AfricaIdentity.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kAfricaRow;
const MachineTable::Row kAfricaRow{kAfricaIdentity, &AfricaLoadingScene::scene, &AfricaTheme::get,
                                   &AfricaSlotsScene::scene};
