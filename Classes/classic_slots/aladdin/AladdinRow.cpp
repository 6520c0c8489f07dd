// Aladdin's row of the machine table.
#include "classic_slots/aladdin/AladdinIdentity.h"
#include "classic_slots/aladdin/AladdinSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kAladdinRow;
const MachineTable::Row kAladdinRow{kAladdinIdentity, &AladdinLoadingScene::scene, &AladdinTheme::get,
                                    &AladdinSlotsScene::scene};
