// The resource log counts look-ups: one record per kind, name and outcome however often a name is
// asked for, so a machine that rolls its reels for hours holds no more than after its first spin,
// and its report names each missing picture once with how often it was asked for.
#include <malloc.h>

#include "ArtTestSupport.h"
#include "art/NineSlice.h"
#include "art/Sprite.h"

namespace art_test {
namespace {

using eng::ResourceLog;
using eng::ResourceStatus;

class ResourceLogTest : public ArtTest {
protected:
    static ResourceLog& resources() { return ResourceLog::getInstance(); }

    // One round of a reel's look-ups: a picture that is there, two that are not, a nine-slice
    // that is not; then the frame that lets the nodes go.
    void lookUpOnce() {
        eng::Sprite::create(m_real);
        eng::Sprite::create("reel/missing_1.png");
        eng::Sprite::create("reel/missing_2.png");
        eng::NineSlice::create("ui/missing_frame.png");
        h.frames(1);
    }

    void SetUp() override { ASSERT_TRUE(fx::writePng(m_real, 8, 8)); }

    std::string m_real = dir.file("reel/there.png");
};

TEST_F(ResourceLogTest, TenThousandLookUpsOfTheSameNamesKeepItsMemoryFlat) {
    for (int i = 0; i < 100; ++i) lookUpOnce();
    const size_t records = resources().size();
    const size_t bytes = resources().retainedBytes();
    const size_t heap = mallinfo2().uordblks;
    EXPECT_EQ(records, 4u);
    EXPECT_GT(bytes, 0u);

    for (int i = 100; i < 2500; ++i) lookUpOnce();  // 10,000 look-ups in all

    EXPECT_EQ(resources().lookups(), 10000u);
    EXPECT_EQ(resources().size(), records);
    EXPECT_EQ(resources().retainedBytes(), bytes);
    // The process's heap too: a record a look-up would be about 1.5 MB by now.
    const size_t after = mallinfo2().uordblks;
    EXPECT_LT(after, heap + 64 * 1024) << "heap " << heap << " -> " << after;
}

TEST_F(ResourceLogTest, TheReportListsEachMissingNameOnceWithItsCount) {
    for (int i = 0; i < 3; ++i) lookUpOnce();
    resources().record("font", "fonts/title.ttf", "fonts/title.ttf", ResourceStatus::Undecodable);

    EXPECT_EQ(resources().missingReport(),
              (std::vector<std::string>{
                  "sprite \"reel/missing_1.png\" missing x 3 (reel/missing_1.png)",
                  "sprite \"reel/missing_2.png\" missing x 3 (reel/missing_2.png)",
                  "nine_slice \"ui/missing_frame.png\" missing x 3 (ui/missing_frame.png)",
                  "font \"fonts/title.ttf\" undecodable x 1 (fonts/title.ttf)",
              }));
    EXPECT_EQ(resources().count(m_real, ResourceStatus::Found), 3u);
    EXPECT_EQ(resources().count("reel/missing_1.png", ResourceStatus::Missing), 3u);
    // The engine log says it once per name, not once per look-up.
    EXPECT_EQ(h.log().count("\"reel/missing_1.png\" is missing"), 1u);
}

TEST_F(ResourceLogTest, ANameThatTurnsUpLaterIsCountedPerOutcomeAndTheLatestWins) {
    resources().record("atlas", "ui/win.plist", "ui/win.plist", ResourceStatus::Missing);
    resources().record("atlas", "ui/win.plist", "ui/win.plist", ResourceStatus::Missing);
    resources().record("atlas", "ui/win.plist", "/res/ui/win.plist", ResourceStatus::Found);
    resources().record("sprite", "ui/win.plist", "ui/win.plist", ResourceStatus::Missing);

    EXPECT_EQ(resources().size(), 3u);
    EXPECT_EQ(resources().count("ui/win.plist", ResourceStatus::Missing), 3u) << "of both kinds";
    EXPECT_EQ(recordOf("ui/win.plist"), "sprite missing");
    const eng::ResourceRecord* atlas = resources().latest("ui/win.plist", "atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->status, ResourceStatus::Found);
    EXPECT_EQ(atlas->path, "/res/ui/win.plist");
    EXPECT_EQ(resources().withStatus(ResourceStatus::Missing, "atlas").at(0).count, 2u);

    resources().clear();
    EXPECT_EQ(resources().latest("ui/win.plist"), nullptr);
    EXPECT_EQ(resources().lookups(), 0u);
    EXPECT_TRUE(resources().missingReport().empty());
}

}  // namespace
}  // namespace art_test
