// core_match with its own dependencies only: every object of the library is linked in, so a call
// into a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "match/MatchLayer.h"

TEST(CoreMatchAlone, Links) {
    EXPECT_NE(&MatchLayer::create, nullptr);
}
