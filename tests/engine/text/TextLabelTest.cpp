// Text labels: fixed metrics (half the font size per code point, one size per
// line, the box when given), fonts and bitmap fonts under the resource log.
#include "../art/ArtTestSupport.h"
#include "text/BitmapLabel.h"
#include "text/TextLabel.h"

namespace art_test {
namespace {

struct MetricsCase {
    const char* name;
    std::string text;
    float fontSize;
    eng::Size box;
    eng::Size expected;
    size_t lines;
};

const MetricsCase kMetrics[] = {
    {"ascii", "Hello", 20, {}, {50, 20}, 1},
    {"digits and commas", "1,234,567", 30, {}, {135, 30}, 1},
    {"two-byte UTF-8", "h\xC3\xA9llo", 20, {}, {50, 20}, 1},                // é
    {"three-byte UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC", 30, {}, {30, 30}, 1},  // 日本
    {"four-byte UTF-8", "\xF0\x9F\x98\x80!", 10, {}, {10, 10}, 1},          // emoji + "!"
    {"several lines: the longest wins", "ab\ncdef\ng", 10, {}, {20, 30}, 3},
    {"a trailing newline is a line", "abc\n", 10, {}, {15, 20}, 2},
    {"empty", "", 24, {}, {0, 0}, 0},
    {"box size", "Win!", 40, {300, 80}, {300, 80}, 1},
    {"box smaller than the text", "A long message", 40, {50, 20}, {50, 20}, 7},
    {"width only wraps", "abcdefghij", 10, {20, 0}, {20, 30}, 3},
};

TEST_F(ArtTest, TextLabelsUseTheFixedMetrics) {
    for (const auto& c : kMetrics) {
        SCOPED_TRACE(c.name);
        eng::TextLabel* label = eng::TextLabel::create(c.text, "Arial", c.fontSize, c.box);
        EXPECT_EQ(label->getContentSize(), c.expected);
        EXPECT_EQ(label->getLineCount(), c.lines);
        EXPECT_EQ(label->getString(), c.text);

        // Built empty and then set, it ends up the same.
        eng::TextLabel* later = eng::TextLabel::create("", "Arial", c.fontSize);
        later->setDimensions(c.box);
        later->setString(c.text);
        EXPECT_EQ(later->getContentSize(), c.expected);
    }
}

TEST_F(ArtTest, ChangingTextFontOrBoxResizesTheLabel) {
    eng::TextLabel* label = eng::TextLabel::create("123", "fonts/Bebas Neue.ttf", 30);
    EXPECT_EQ(label->getContentSize(), eng::Size(45, 30));
    label->setString("1,234,567");
    EXPECT_EQ(label->getContentSize(), eng::Size(135, 30));
    label->setFontSize(20);
    EXPECT_EQ(label->getContentSize(), eng::Size(90, 20));
    label->setDimensions(eng::Size(200, 40));
    label->setHorizontalAlignment(eng::TextHAlignment::Right);
    label->setVerticalAlignment(eng::TextVAlignment::Center);
    EXPECT_EQ(label->getContentSize(), eng::Size(200, 40));
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::Right);
    label->setDimensions(eng::Size());
    EXPECT_EQ(label->getContentSize(), eng::Size(90, 20));

    // Scaling leaves the unscaled size alone (callers rescale from it).
    label->setScale(0.5f);
    EXPECT_EQ(label->getContentSize(), eng::Size(90, 20));

    label->enableShadow(eng::Size(2, -2), 1.0f, 1.0f, true);
    label->enableOutline(eng::Color3B(0, 0, 0), 2);
    EXPECT_TRUE(label->hasShadow());
    EXPECT_EQ(label->getShadowOffset(), eng::Size(2, -2));
    EXPECT_TRUE(label->hasOutline());
    EXPECT_EQ(label->getOutlineSize(), 2);
}

TEST_F(ArtTest, FontFilesAreRecordedAndAMissingOneStillWorks) {
    std::string font = dir.file("fonts/Bebas Neue.ttf");
    ASSERT_TRUE(fx::writeTextFile(font, "not really a font"));

    eng::TextLabel* missing = eng::TextLabel::create("Spin", "fonts/Missing.ttf", 20);
    EXPECT_TRUE(missing->isFontMissing());
    EXPECT_EQ(missing->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(recordOf("fonts/Missing.ttf"), "font missing");

    eng::TextLabel* found = eng::TextLabel::create("Spin", font, 20);
    EXPECT_FALSE(found->isFontMissing());
    EXPECT_EQ(recordOf(font), "font found");

    // A system font is no file and is not recorded.
    eng::ResourceLog::getInstance().clear();
    eng::TextLabel* system = eng::TextLabel::create("Spin", "Arial", 20);
    EXPECT_FALSE(system->isFontMissing());
    found->setFontName("Arial");
    EXPECT_EQ(eng::ResourceLog::getInstance().size(), 0u);
}

TEST_F(ArtTest, BitmapLabelsTakeTheirLineHeightFromTheFontFile) {
    std::string good = dir.file("fonts/win.fnt");
    ASSERT_TRUE(fx::writeTextFile(good,
                                  "info face=\"Win\" size=40\n"
                                  "common lineHeight=40 base=32 scaleW=256 scaleH=256 pages=1\n"
                                  "page id=0 file=\"win.png\"\n"));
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
    label->setFntFile(good);
    EXPECT_EQ(label->getContentSize(), eng::Size(80, 40));
    EXPECT_FALSE(label->isPlaceholder());
}

}  // namespace
}  // namespace art_test
