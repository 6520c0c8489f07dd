// Brazil's row of the machine table.
#include "classic_slots/brazil/BrazilIdentity.h"
#include "classic_slots/brazil/BrazilSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kBrazilRow;
const MachineTable::Row kBrazilRow{kBrazilIdentity, &BrazilLoadingScene::scene, &BrazilTheme::get,
                                   &BrazilSlotsScene::scene};
