// Kingkong's row of the machine table.
#include "classic_slots/kingkong/KingkongIdentity.h"
#include "classic_slots/kingkong/KingkongSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kKingkongRow;
const MachineTable::Row kKingkongRow{kKingkongIdentity, &KingkongLoadingScene::scene, &KingkongTheme::get,
                                     &KingkongSlotsScene::scene};
