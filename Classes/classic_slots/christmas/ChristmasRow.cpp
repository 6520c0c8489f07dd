// Christmas's row of the machine table; its way back from the double-up game brings the pool.
#include "classic_slots/christmas/ChristmasIdentity.h"
#include "classic_slots/christmas/ChristmasSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kChristmasRow;
const MachineTable::Row kChristmasRow{kChristmasIdentity, &ChristmasLoadingScene::scene, &ChristmasTheme::get,
                                      &ChristmasSlotsScene::sceneAfterDouble};
