// core_ui with its own dependencies only: every object of the library is linked in, so a call into a
// higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "dialog/Dialog.h"

TEST(CoreUiAlone, Links) {
    EXPECT_NE(&Dialog::create, nullptr);
}
