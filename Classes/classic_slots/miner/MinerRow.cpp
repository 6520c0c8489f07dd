// Miner's row of the machine table.
#include "classic_slots/machine_table/MachineTable.h"
#include "classic_slots/miner/MinerIdentity.h"
#include "classic_slots/miner/MinerSlotsScene.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kMinerRow;
const MachineTable::Row kMinerRow{kMinerIdentity, &MinerLoadingScene::scene, &MinerTheme::get,
                                  &MinerSlotsScene::scene};
