// core_net with its own dependencies only: every object of the library is linked in, so a call into a
// higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "network/LogRedaction.h"

TEST(CoreNetAlone, NamesASecret) {
    EXPECT_TRUE(LogRedaction::isSecretName("token"));
}
