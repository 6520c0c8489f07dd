// China's row of the machine table.
#include "classic_slots/china/ChinaIdentity.h"
#include "classic_slots/china/ChinaSlotsScene.h"
#include "classic_slots/machine_table/MachineTable.h"

// Listed by the machine table (MachineTable.cpp), which declares it the same way.
extern const MachineTable::Row kChinaRow;
const MachineTable::Row kChinaRow{kChinaIdentity, &ChinaLoadingScene::scene, &ChinaTheme::get,
                                  &ChinaSlotsScene::scene};
