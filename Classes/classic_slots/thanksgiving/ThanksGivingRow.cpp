// ThanksGiving's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/thanksgiving/ThanksGivingIdentity.h"
#include "classic_slots/thanksgiving/ThanksGivingSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kThanksGivingRow;
const MachineTable::Row kThanksGivingRow{kThanksGivingIdentity, &ThanksGivingLoadingScene::scene,
                                         &ThanksGivingTheme::get, &ThanksGivingSlotsScene::scene};
