// Bitmap labels take their line height from the font file.
#include "../art/ArtTestSupport.h"
#include "text/BitmapLabel.h"

namespace art_test {
namespace {

// Builds labels over a usable font file, one with no valid common line and a path that was not
// written, then checks size, placeholder flag and resource record together. The usable file gives
// a line height of 40 and an advance of half that; the other two fall back to 32 and 16.
TEST_F(ArtTest, BitmapLabelsTakeTheirLineHeightFromTheFontFile) {
    std::string good = dir.file("fonts/win.fnt");
    ASSERT_TRUE(fx::writeTextFile(good,
                                  "info face=\"Win\" size=40\n"
                                  "common lineHeight=40 base=32 scaleW=256 scaleH=256 pages=1\n"
                                  "page id=0 file=\"win.png\"\n"));
    // A prefix match on "common" would take 12 from this line instead of the expected fallback of
    // 32.
    std::string noCommon = dir.file("fonts/odd.fnt");
    ASSERT_TRUE(fx::writeTextFile(noCommon, "info face=\"Odd\"\ncommonish lineHeight=12\n"));

    struct Case {
        std::string file;
        std::string text;
        float width;
        eng::Size size;
        bool placeholder;
        const char* record;
    };
    // At width 45 an advance of 20 fits two code points, so "abcdef" makes three lines, 40 by 120.
    const Case cases[] = {
        {good, "12,500", 0, {120, 40}, false, "bitmap_font found"},
        {good, "x\nyz", 0, {40, 80}, false, "bitmap_font found"},
        {good, "abcdef", 45, {40, 120}, false, "bitmap_font found"},  // two per line
        {noCommon, "abc", 0, {48, 32}, true, "bitmap_font undecodable"},
        {"fonts/absent.fnt",
         "\xE2\x82\xAC"
         "5",
         0,
         {32, 32},
         true,
         "bitmap_font missing"},  // "€5"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " / " + c.text);
        eng::BitmapLabel* label = eng::BitmapLabel::create(c.text, c.file, c.width);
        EXPECT_EQ(label->getContentSize(), c.size);
        EXPECT_EQ(label->isPlaceholder(), c.placeholder);
        EXPECT_EQ(recordOf(c.file), c.record);
        EXPECT_EQ(label->getResourceName(), c.file);
    }

    eng::BitmapLabel* label = eng::BitmapLabel::create("0", "fonts/absent.fnt");
    label->setString("1000");
    EXPECT_EQ(label->getContentSize(), eng::Size(64, 32));
    // The same four code points are laid out again, going from 4 * 16 = 64 wide to 4 * 20 = 80.
    label->setFntFile(good);
    EXPECT_EQ(label->getContentSize(), eng::Size(80, 40));
    EXPECT_FALSE(label->isPlaceholder());
}

}  // namespace
}  // namespace art_test
