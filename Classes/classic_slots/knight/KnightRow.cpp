// Knight's row of the machine table.
#include "classic_slots/knight/KnightIdentity.h"
#include "classic_slots/knight/KnightSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kKnightRow;
const MachineTable::Row kKnightRow{kKnightIdentity, &KnightLoadingScene::scene, &KnightTheme::get,
                                   &KnightSlotsScene::scene};
