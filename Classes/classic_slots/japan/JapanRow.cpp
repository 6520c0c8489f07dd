// Japan's row of the machine table; its way back from the double-up game brings the pools.
#include "classic_slots/japan/JapanIdentity.h"
#include "classic_slots/japan/JapanSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kJapanRow;
const MachineTable::Row kJapanRow{kJapanIdentity, &JapanLoadingScene::scene, &JapanTheme::get,
                                  &JapanSlotsScene::sceneAfterDouble};
