// Zeus's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/zeus/ZeusIdentity.h"
#include "classic_slots/zeus/ZeusSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kZeusRow;
const MachineTable::Row kZeusRow{kZeusIdentity, &ZeusLoadingScene::scene, &ZeusTheme::get,
                                 &ZeusSlotsScene::scene};
