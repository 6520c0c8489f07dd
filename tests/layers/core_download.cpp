// core_download with its own dependencies only: every object of the library is linked in, so a call
// into a higher layer would be an undefined symbol here.
#include <gtest/gtest.h>

#include "download/ZipUnpacker.h"

TEST(CoreDownloadAlone, Links) {
    EXPECT_GT(ZipUnpacker::kReadSize, 0);
}
