// core_slots with its own dependencies only: every object of the library is linked in, so a call into
// a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "classic_slots/SpinDecoder.h"

TEST(CoreSlotsAlone, DecodesASpin) {
    const std::vector<SpinData> spins = SpinDecoder::spinList(R"({"root":[{"win":3}]})");
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0].win, 3);
}
