// core_slots with its own dependencies only: every object of the library is linked in, so a call into
// a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "classic_slots/records/ElementType.h"

TEST(CoreSlotsAlone, Links) {
    EXPECT_NE(ElementNormal, ElementWild);
}
