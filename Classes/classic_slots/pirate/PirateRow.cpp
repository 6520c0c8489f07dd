// Pirate's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/pirate/PirateIdentity.h"
#include "classic_slots/pirate/PirateSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kPirateRow;
const MachineTable::Row kPirateRow{kPirateIdentity, &PirateLoadingScene::scene, &PirateTheme::get,
                                   &PirateSlotsScene::scene};
