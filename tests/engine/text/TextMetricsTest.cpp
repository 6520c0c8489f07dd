// Wrapping by the fixed metrics: whole words per line, a word wider than the
// line broken by code point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TextMetrics.h"

namespace {

// A text, its line limit in code points and the exact lines wrapping must return, blanks included.
struct WrapCase {
    const char* name;
    std::string text;
    size_t perLine;  // code points that fit the width
    std::vector<std::string> expected;
};

TEST(TextMetricsTest, LinesBreakBetweenWordsAndInsideOnlyAWordWiderThanTheLine) {
    // With a limit of 5, "abcdefg hi jk" breaks inside the first word, then "fg" and "hi" share a
    // line of exactly five. Blanks survive within a line that fits, but go at a break; a line of
    // eight blanks under a limit of 3 becomes empty and still counts as a line.
    const std::vector<WrapCase> cases = {
        {"a line that fits stays as it is", "  two  blanks ", 14, {"  two  blanks "}},
        {"words are not split", "Buy more, it is expensive", 10, {"Buy more,", "it is", "expensive"}},
        {"the blanks at a break go", "the   more", 5, {"the", "more"}},
        {"a word exactly the width", "abcde fg", 5, {"abcde", "fg"}},
        {"a word wider than the line starts a line and is broken",
         "the verylongword ok",
         6,
         {"the", "verylo", "ngword", "ok"}},
        {"what is left of a long word is followed on its line", "abcdefg hi jk", 5, {"abcde", "fg hi", "jk"}},
        {"a width of one code point", "ab c", 1, {"a", "b", "c"}},
        {"blanks the width cannot hold are dropped", "abc      ", 4, {"abc"}},
        {"leading blanks stay while they fit", "  ab cd", 5, {"  ab", "cd"}},
        {"a line of only blanks stays a line", "x\n        \ny", 3, {"x", "", "y"}},
        {"each given line wraps on its own", "one two\nthree four", 5, {"one", "two", "three", "four"}},
        {"code points, not bytes",
         "\xc3\xa9t\xc3\xa9 \xc3\xa0 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",  // "été à 日本語"
         5,
         {"\xc3\xa9t\xc3\xa9 \xc3\xa0", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}},
        {"text with no blanks is broken by code point",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
         2,
         {"\xe6\x97\xa5\xe6\x9c\xac", "\xe8\xaa\x9e"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Half the font size a code point, as labels lay out.
        const float advance = 12;
        // The width is an exact multiple of the advance, 5 * 12 = 60 for five code points, so a
        // line that just fills it must be accepted.
        const std::vector<std::string> lines = eng::text_metrics::wrap(c.text, advance, advance * c.perLine);
        EXPECT_EQ(lines, c.expected);
        // Measuring the returned lines checks that wrap and measure agree on width.
        for (const std::string& line : lines)
            EXPECT_LE(eng::text_metrics::measure({line}, advance, 24).width, advance * c.perLine) << line;
    }
    // A width of zero turns wrapping off; it does not mean a line with no room.
    EXPECT_EQ(eng::text_metrics::wrap("no limit at all", 12, 0), std::vector<std::string>{"no limit at all"});
}

}  // namespace
