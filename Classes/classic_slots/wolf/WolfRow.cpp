// Wolf's row of the machine table; its way back from the double-up game brings the twin flags and
// the pools.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/wolf/WolfIdentity.h"
#include "classic_slots/wolf/WolfSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kWolfRow;
const MachineTable::Row kWolfRow{kWolfIdentity, &WolfLoadingScene::scene, &WolfTheme::get,
                                 &WolfSlotsScene::sceneAfterDouble};
