// core_platform with its own dependencies only: every object of the library is linked in, so a call
// into a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "platform/PlatformAPI.h"

TEST(CorePlatformAlone, KnowsTheEngineFolderWord) {
    EXPECT_STREQ(PlatformAPI::kNoFolder, "NONE");
}
