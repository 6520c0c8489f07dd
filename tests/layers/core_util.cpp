// core_util with its own dependencies only: every object of the library is linked in, so a call into
// a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "util/ServerAddress.h"

TEST(CoreUtilAlone, BuildsAnAddress) {
    EXPECT_EQ(ServerAddress("https://lobby.test/a").field("x", "1").field("y", "2").str(),
              "https://lobby.test/a?x=1&y=2");
}
