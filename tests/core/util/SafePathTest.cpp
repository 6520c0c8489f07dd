// The checks that keep outside names inside the storage folder.
#include "util/SafePath.h"

#include <gtest/gtest.h>

namespace {

// A plain segment is one name without separators; a safe entry may also be a relative path of such
// names, so "a/b" is only the latter. Every plain segment here is a safe entry too.
TEST(SafePath, NamesAndEntries) {
    struct Case {
        std::string name;
        bool plainSegment;
        bool safeEntry;
    };
    // The backslash counts as a separator, so "a\..\b" is refused like "a/../b". Only "." and ".."
    // as whole segments are refused; "..." and "x..y" are ordinary names. The explicit length 3
    // keeps the zero byte inside the string.
    const Case cases[] = {
        {"africa", true, true},   {"slots_icon_gold.png", true, true},
        {"", false, false},       {".", false, false},
        {"..", false, false},     {"a/b", false, true},
        {"a/", false, true},      {"a\\b", false, true},
        {"../x", false, false},   {"..\\x", false, false},
        {"a/../b", false, false}, {"a\\..\\b", false, false},
        {"a/./b", false, false},  {"/abs", false, false},
        {"\\abs", false, false},  {"C:\\x", false, false},
        {"a//b", false, false},   {std::string("a\0b", 3), false, false},
        {"...", true, true},      {"x..y", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafePath::isPlainSegment(c.name), c.plainSegment);
        EXPECT_EQ(SafePath::isSafeEntryName(c.name), c.safeEntry);
    }
}

TEST(SafePath, AddressesAndHosts) {
    EXPECT_EQ(SafePath::fileNameOfUrl("https://cdn.test/zip/africa.zip?v=3#x"), "africa.zip");
    EXPECT_EQ(SafePath::fileNameOfUrl("https://cdn.test/zip/"), "");
    // The query has to be cut off before the last slash is looked for; the other way round the
    // answer would be "c.zip".
    EXPECT_EQ(SafePath::fileNameOfUrl("https://cdn.test/a?path=/b/c.zip"), "a");
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.test/x.zip", true},
        {"HTTPS://cdn.test/x.zip", true},
        {"http://cdn.test/x.zip", false},
        {"http://127.0.0.1:8080/x.zip", true},
        {"http://localhost/x.zip", true},
        {"http://[::1]:9/x.zip", true},
        {"http://127.0.0.1.evil.test/x.zip", false},
        {"http://user@127.0.0.1/x.zip", true},
        {"http://127.0.0.1@evil.test/x.zip", false},
        {"ftp://127.0.0.1/x.zip", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SafePath::isHttpsOrLoopback(c.url), c.allowed) << c.url;
}

}  // namespace
