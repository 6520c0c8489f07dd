// core_app, the top layer, with its own dependencies only: every object of the library is linked in.
#include <gtest/gtest.h>

#include "AppDelegate.h"

TEST(CoreAppAlone, Links) {
    EXPECT_NE(&AppDelegate::getInstance, nullptr);
}
