// Broadway's row of the machine table; its way back from the double-up game brings the meter.
#include "classic_slots/broadway/BroadwayIdentity.h"
#include "classic_slots/broadway/BroadwaySlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kBroadwayRow;
const MachineTable::Row kBroadwayRow{kBroadwayIdentity, &BroadwayLoadingScene::scene, &BroadwayTheme::get,
                                     &BroadwaySlotsScene::sceneAfterDouble};
