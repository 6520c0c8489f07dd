/*
 * Checks that a frame can be saved as a PNG, both on request and when a test fails. Both paths
 * paint the same red corner and compare the file through one helper. For the failure path the test
 * binary runs itself again as a child process, with a test that fails, and the parent reads its
 * output and picture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "TempDir.h"
#include "art/Image.h"

using namespace render_test;
using testing::HasSubstr;

namespace {

class HarnessTest : public RenderFixture {
public:
    void paintCorner() {
        eng::ColorLayer* layer = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 255), 20, 10);
        scene->addChild(layer);
        h.frames(1);
    }
};

// The bottom-left corner of the scene is the PNG's last row.
void expectCornerPicture(const std::string& path) {
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(path)) << path;
    ASSERT_EQ(image.getWidth(), 960);
    ASSERT_EQ(image.getHeight(), 640);
    const auto& px = image.getData();
    // Four bytes a pixel, rows from the top: row 639, column 5 starts at byte 2453780.
    const size_t corner = (static_cast<size_t>(639) * 960 + 5) * 4;
    EXPECT_EQ(px[corner], 255);
    EXPECT_EQ(px[corner + 1], 0);
    EXPECT_EQ(px[corner + 3], 255);
    // The layer is 10 high and fills rows 630 to 639, so row 629 is the first one without red.
    const size_t above = (static_cast<size_t>(629) * 960 + 5) * 4;
    EXPECT_EQ(px[above], 0);
}

TEST_F(HarnessTest, ScreenshotWritesTheLastFrameAsAPng) {
    paintCorner();
    const std::string path = h.screenshot("corner");
    ASSERT_EQ(path, h.writableDir() + "corner.png");
    expectCornerPicture(path);
}

// Run only as the child of the test below; it fails on purpose.
TEST_F(HarnessTest, DISABLED_FailsWithACornerOnScreen) {
    paintCorner();
    ADD_FAILURE() << "failing on purpose";
}

TEST_F(HarnessTest, AFailingTestLeavesItsScreenNextToItsTree) {
    testing_support::TempDir folder;
    // Resolved here because inside the command /proc/self would mean the shell's own process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter picks the one disabled test, which also keeps the child from starting this test
    // again. Error output is merged in because the pipe carries standard output alone.
    const std::string command = "QH_TEST_SCREENSHOTS='" + folder.path() + "' '" + self +
                                "' --gtest_also_run_disabled_tests "
                                "--gtest_filter=HarnessTest.DISABLED_FailsWithACornerOnScreen 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> child(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_TRUE(child);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, child.get())) > 0;) output.append(buffer, n);
    // Releasing first keeps the deleter from closing the pipe a second time.
    const int status = ::pclose(child.release());
    EXPECT_NE(status, 0);
    const std::string shot = folder.path() + "/HarnessTest.DISABLED_FailsWithACornerOnScreen.png";
    EXPECT_THAT(output, HasSubstr("--- scene tree at failure ---"));
    EXPECT_THAT(output, HasSubstr("--- screen at failure: " + shot + " ---"));
    // A missing second heading would pass here, as find then gives the largest value; the checks
    // above rule that out.
    EXPECT_LT(output.find("--- scene tree at failure ---"), output.find("--- screen at failure"));
    expectCornerPicture(shot);
}

}  // namespace
