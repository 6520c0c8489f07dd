// Text labels: fixed metrics (half the font size per code point, one size per
// line, the box when given) and fonts under the resource log.
#include "../art/ArtTestSupport.h"
#include "text/TextLabel.h"

namespace art_test {
namespace {

// One label's inputs with the size and line count they must give; the test below feeds each row
// through both create and the setters.
struct MetricsCase {
    const char* name;
    std::string text;
    float fontSize;
    // A zero width means no wrapping. A box with both sides set becomes the content size, even
    // when the text needs more room.
    eng::Size box;
    eng::Size expected;
    // Counted after wrapping, so it can exceed the newlines in the text plus one.
    size_t lines;
};

// For "A long message" the advance is 40 / 2 = 20, so a width of 50 holds two code points: "A",
// "lo", "ng", "me", "ss", "ag", "e" make seven lines, though the size stays 50 by 20. Empty text
// has no lines, while a trailing newline adds one.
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
    {"wrapped at words", "the more expensive", 10, {30, 0}, {30, 40}, 4},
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

// Works on one label throughout, so each expected size depends on the setters called before it.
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
    // An empty size removes the box, and the label returns to its text size at font size 20: 9 *
    // 10 = 90 wide.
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
    // The content is no font, yet the lookup below must record it as found: being present is
    // enough here.
    ASSERT_TRUE(fx::writeTextFile(font, "not really a font"));

    eng::TextLabel* missing = eng::TextLabel::create("Spin", "fonts/Missing.ttf", 20);
    EXPECT_TRUE(missing->isFontMissing());
    // A missing font leaves the metrics unchanged: four code points at 20 / 2 give 40.
    EXPECT_EQ(missing->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(recordOf("fonts/Missing.ttf"), "font missing");

    eng::TextLabel* found = eng::TextLabel::create("Spin", font, 20);
    EXPECT_FALSE(found->isFontMissing());
    EXPECT_EQ(recordOf(font), "font found");

    // A system font is no file and is not recorded.
    eng::ResourceLog::getInstance().clear();
    eng::TextLabel* system = eng::TextLabel::create("Spin", "Arial", 20);
    EXPECT_FALSE(system->isFontMissing());
    // Moving an existing label from a font file to a system font must add no record either. The
    // log was cleared after that label was built, so its earlier entry does not count.
    found->setFontName("Arial");
    EXPECT_EQ(eng::ResourceLog::getInstance().size(), 0u);
}

}  // namespace
}  // namespace art_test
