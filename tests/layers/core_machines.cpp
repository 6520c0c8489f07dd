// core_machines with its own dependencies only: every object of the library is linked in, so a call
// into a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "classic_slots/machine_table/MachineTable.h"

TEST(CoreMachinesAlone, Links) {
    EXPECT_NE(MachineTable::find(1), nullptr);
}
