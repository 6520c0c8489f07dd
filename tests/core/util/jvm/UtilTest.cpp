// Util's texts, clock, avatar paths and file helpers, and the colour holders.
#include "util/Util.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../platform/PlatformFixture.h"
#include "TempDir.h"
#include "base/ReleasePool.h"
#include "util/ZQColor3B.h"
#include "util/ZQColor4B.h"
#include "util/ZQColor4F.h"

namespace platform_test {
namespace {

namespace fs = std::filesystem;

// One row of the number tables: the input and the exact text expected for it.
struct NumberCase {
    std::int64_t value;
    const char* text;
};

// Groups are counted from the right and the minus sign is not a digit, so -123456 gives "-123,456"
// with no comma after the sign. INT64_MIN is in the table because its positive value does not fit
// in 64 bits, so code that simply negates its input first would overflow. All four formatters must
// agree on every row.
TEST(UtilTexts, FormatNumberGroupsDigitsInThrees) {
    const NumberCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {-999, "-999"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Util::formatNumber(c.value), c.text);
        EXPECT_EQ(Util::formatCoins(c.value), c.text);
        EXPECT_EQ(Util::formatCoins2(c.value), c.text);
        EXPECT_EQ(Util::smartFormatCoins(c.value), c.text);
    }
    EXPECT_EQ(Util::int2Str(-1234567), "-1234567");
    EXPECT_EQ(Util::int2Str(INT64_MAX), "9223372036854775807");
    // One decimal is kept. 2.25 is exact in binary and lies halfway, so it goes to the even digit
    // and gives "2.2", not "2.3".
    EXPECT_EQ(Util::float2Str(2.25), "2.2");
    EXPECT_EQ(Util::float2Str(-0.06), "-0.1");
}

// Each threshold belongs to the smaller unit: 10000 is still written in full and 10001 is the
// first "K"; 10000000 is "10000.0K" and 10000001 is the first "M". The value 1410065408 is still
// in millions, 1410.065408 rounded to "1410.1M".
TEST(UtilTexts, FormatScoreUsesItsFloatThresholds) {
    const NumberCase cases[] = {
        {0, ""},  // "%.lld" writes no digit for 0
        {9999, "9999"},
        {10000, "10000"},
        {10001, "10.0K"},
        {12345, "12.3K"},
        {10000000, "10000.0K"},
        {10000001, "10.0M"},
        {1000000000, "1000.0M"},  // below the "B" threshold of 1410065408
        {1410065408, "1410.1M"},
        {2000000000, "2.0B"},
        {-5, "-5"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Util::formatScore(c.value), c.text);
    }
}

// The three forms treat large values differently. The form without hours drops them, so 3661
// seconds gives "01:01". The timeout form lets hours run past 24, so 360000 seconds is
// "100:00:00". The day form splits the same 100 hours into 4 days and 4 hours, and shows a day
// part only from 86400 seconds on. Negative input reads as zero in all of them.
TEST(UtilTexts, TimeTextsAndTheirZeroForms) {
    const struct {
        std::int64_t seconds;
        const char* withoutHour;
        const char* timeout;
        const char* withDay;
    } cases[] = {
        {-5, "00:00", "00:00:00", "00:00:00"},          {0, "00:00", "00:00:00", "00:00:00"},
        {59, "00:59", "00:00:59", "00:00:59"},          {3661, "01:01", "01:01:01", "01:01:01"},
        {3725, "02:05", "01:02:05", "01:02:05"},        {86399, "59:59", "23:59:59", "23:59:59"},
        {86400, "00:00", "24:00:00", "1 D,00:00:00"},   {90061, "01:01", "25:01:01", "1 D,01:01:01"},
        {360000, "00:00", "100:00:00", "4 D,04:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Util::formatTimeoutWithoutHour(c.seconds), c.withoutHour);
        EXPECT_EQ(Util::formatTimeout(c.seconds), c.timeout);
        EXPECT_EQ(Util::formatTimeWithDay(c.seconds), c.withDay);
    }
}

// Encoding works byte by byte with upper-case hex digits, so a UTF-8 character of two bytes
// becomes two escapes. A space becomes "%20", not "+", and even "-._~" is escaped.
TEST(UtilTexts, UrlencodeKeepsOnlyAsciiLettersAndDigits) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"a b", "a%20b"},
        {"\xC3\xA9", "%C3%A9"},
        {"-._~", "%2D%2E%5F%7E"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Util::urlencode(c.in), c.out);
    }
    // The length is given because a plain C string would end at the zero byte. The encoder has to
    // go by the string's size to reach the "b".
    EXPECT_EQ(Util::urlencode(std::string("a\0b", 3)), "a%00b");
}

TEST(UtilTexts, Http2httpsRewritesOnlyALowerCaseHttpScheme) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://lobby.test/a", "https://lobby.test/a"},
        {"http://", "https://"},
        {"https://lobby.test/", "https://lobby.test/"},
        {"HTTP://lobby.test/", "HTTP://lobby.test/"},
        {"http:/lobby", "http:/lobby"},
        {"ftp://x", "ftp://x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Util::http2https(c.in), c.out);
    }
    // An address with an IPv4 host comes back unchanged.
    EXPECT_EQ(Util::transformIpv4toIpv6("http://10.0.0.1:8080/x"), "http://10.0.0.1:8080/x");
}

using UtilTest = PlatformTest;
using testing_support::TempDir;

TEST_F(UtilTest, TheClockIsTheEngineWallClock) {
    EXPECT_EQ(Util::getCurrentTime(), Harness::kWallStartMs);
    m_h.jumpWall(1500);
    EXPECT_EQ(Util::getCurrentTime(), Harness::kWallStartMs + 1500);
    // timeNow is the same clock in whole seconds, with the odd milliseconds dropped.
    EXPECT_EQ(Util::timeNow(), (Harness::kWallStartMs + 1500) / 1000);
}

// The id is read from the DataCenter at each call, so a change to playerId shows at once. Before a
// player is set the result is an empty string.
TEST_F(UtilTest, TheUserIdIsThePlayerIdInMemory) {
    EXPECT_EQ(Util::getUserId(), "");
    dc()->playerId = "908";
    EXPECT_EQ(Util::getUserId(), "908");
}

TEST_F(UtilTest, AvatarPathsJoinTheFolderAndAPlainIdOnly) {
    DesktopU::setAnswer("getAvatarPath", "/sdcard/avatars/");
    EXPECT_EQ(Util::getAvatarImage("123"), "/sdcard/avatars/123.avatar");
    // An id becomes part of a file path, so anything that could name another place gives an empty
    // path: either kind of slash, a dot name, ".." even inside a name, or a zero byte, at which a
    // C path would end. The last literal is split because "\02" would be read as one octal escape;
    // its length of 3 keeps the zero byte.
    for (const std::string& bad :
         {std::string(""), std::string("."), std::string(".."), std::string("../123"), std::string("a/b"),
          std::string("a\\b"), std::string("12..3"),
          std::string("1\0"
                      "2",
                      3)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Util::getAvatarImage(bad), "");
    }

    PlatformAPI::resetForTest();
    // The answer "NONE" stands for no avatar folder, and the path then falls back to the writable
    // folder.
    DesktopU::setAnswer("getAvatarPath", "NONE");
    EXPECT_EQ(Util::getAvatarImage("77"), m_h.writableDir() + "77.avatar");
}

// Sets the file-creation mask for one test and puts the old one back.
class MaskScope {
public:
    // umask returns the mask it replaces, which is the value the destructor needs. The mask
    // belongs to the whole process, so it must be restored even when a test leaves early.
    explicit MaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~MaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

mode_t currentMask() {
    // umask has no form that only reads, so the mask is set to 0 for a moment and put back at
    // once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Keeps the permission bits and the set-id and sticky bits, and drops the file type that
    // st_mode also holds.
    return st.st_mode & 07777;
}

TEST_F(UtilTest, CreateDirectoryMakesOneFolderUnderTheProcesssMask) {
    TempDir tmp;
    // 027 takes write from the group and everything from others, so 0755 turns into 0750. A result
    // of 0755 would mean the call had bypassed or changed the mask.
    MaskScope mask(027);
    EXPECT_TRUE(Util::createDirectory(tmp.file("a").c_str()));
    EXPECT_TRUE(Util::createDirectory(tmp.file("a/b").c_str())) << "a nested folder";
    EXPECT_TRUE(Util::createDirectory(tmp.file("a/b").c_str())) << "already there";
    EXPECT_EQ(modeOf(tmp.file("a/b")), 0750u) << "0755 under the mask 027";
    EXPECT_EQ(currentMask(), 027u) << "the mask is left as it was";

    // The parent has to exist already. A null or empty path is refused with false, as is a path
    // where a file stands.
    EXPECT_FALSE(Util::createDirectory(tmp.file("missing/c").c_str())) << "one level only";
    std::ofstream(tmp.file("file")) << "x";
    EXPECT_FALSE(Util::createDirectory(tmp.file("file").c_str())) << "a file is not a folder";
    EXPECT_FALSE(Util::createDirectory(nullptr));
    EXPECT_FALSE(Util::createDirectory(""));
}

TEST_F(UtilTest, FileQueriesExamineAndNeverChangeTheFolder) {
    TempDir tmp;
    fs::create_directories(tmp.file("box/inner"));
    std::ofstream(tmp.file("box/one.txt")) << "1";
    std::ofstream(tmp.file("beside.txt")) << "2";

    // Three answers: 1 for a folder, 0 for something that is not a folder, and -1 when the path is
    // missing or null.
    EXPECT_EQ(Util::isdir(tmp.file("box").c_str()), 1);
    EXPECT_EQ(Util::isdir(tmp.file("box/one.txt").c_str()), 0);
    EXPECT_EQ(Util::isdir(tmp.file("nothing").c_str()), -1);
    EXPECT_EQ(Util::isdir(nullptr), -1);

    // Despite its name, del_dir only logs the name of each direct entry, one line each, and
    // deletes nothing. The log is cleared first so that only its lines are compared, and they are
    // sorted because a folder is not read in a fixed order.
    m_log.clear();
    Util::del_dir(tmp.file("box").c_str());
    std::vector<std::string> lines = logLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"inner\n", "one.txt\n"}));
    EXPECT_TRUE(fs::exists(tmp.file("box/one.txt")));
    EXPECT_TRUE(fs::exists(tmp.file("box/inner")));
    EXPECT_TRUE(fs::exists(tmp.file("beside.txt")));
    m_log.clear();
    Util::del_dir(tmp.file("nothing").c_str());
    EXPECT_TRUE(logLines().empty());

    // The exact figure can depend on the file system, so only a small range is checked. -1 is kept
    // for a path that cannot be measured.
    const int used = Util::getPathUsedSpaceSize(tmp.path().c_str());
    EXPECT_GE(used, 0);
    EXPECT_LE(used, 3);
    EXPECT_EQ(Util::getPathUsedSpaceSize(tmp.file("nothing").c_str()), -1);
}

TEST_F(UtilTest, TheAvatarCacheIsNeverClearedByTheSpaceRule) {
    TempDir tmp;
    std::ofstream(tmp.file("5.avatar")) << "picture";
    DesktopU::setAnswer("getAvatarPath", tmp.path() + "/");
    Util::freeAvatarSpace();
    EXPECT_TRUE(fs::exists(tmp.file("5.avatar")));
    // Looks for the log line of a removal as well as for the file, so an attempt that failed would
    // show too.
    EXPECT_FALSE(m_log.contains("rm "));

    // Without an avatar folder nothing is examined.
    PlatformAPI::resetForTest();
    DesktopU::setAnswer("getAvatarPath", std::nullopt);
    Util::freeAvatarSpace();
    EXPECT_TRUE(fs::exists(tmp.file("5.avatar")));
}

// create hands back objects owned by the frame's release pool. A caller that wants one past the
// current frame has to retain it; here the three pointers must not be used after the frame is
// stepped.
TEST_F(UtilTest, ColourHoldersKeepTheirValueUntilTheFramesPoolDrains) {
    const std::int64_t before = eng::Ref::liveCount();
    ZQColor3B* c3 = ZQColor3B::create(eng::Color3B(255, 128, 0));
    ZQColor4B* c4 = ZQColor4B::create(eng::Color4B(1, 2, 3, 4));
    ZQColor4F* cf = ZQColor4F::create(eng::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_TRUE(c3->getColor() == eng::Color3B(255, 128, 0));
    EXPECT_TRUE(c4->getColor() == eng::Color4B(1, 2, 3, 4));
    EXPECT_TRUE(cf->getColor() == eng::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(eng::Ref::liveCount(), before + 3);
    m_h.frames(1);
    EXPECT_EQ(eng::Ref::liveCount(), before) << "nobody retained them";
}

TEST(UtilRandom, RandNumDrawsFromTheSystemSource) {
    // 32 draws that are all equal would mean a constant, not a random source.
    std::vector<unsigned> draws;
    for (int i = 0; i < 32; ++i) draws.push_back(Util::randNum());
    std::sort(draws.begin(), draws.end());
    // On sorted values, unique moves the distinct ones to the front, so the distance is the number
    // of different draws.
    EXPECT_GT(std::unique(draws.begin(), draws.end()) - draws.begin(), 1);
}

}  // namespace
}  // namespace platform_test
