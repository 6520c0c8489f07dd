// Cowboy's row of the machine table.
#include "classic_slots/cowboy/CowboyIdentity.h"
#include "classic_slots/cowboy/CowboySlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kCowboyRow;
const MachineTable::Row kCowboyRow{kCowboyIdentity, &CowboyLoadingScene::scene, &CowboyTheme::get,
                                   &CowboySlotsScene::scene};
