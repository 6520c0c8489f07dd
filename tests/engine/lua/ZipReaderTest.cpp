/*
 * Writes zip archives into a temporary folder and hands them to loadChunksFromZip, which returns
 * how many chunks it placed in package.preload. A later require calls the stored chunk with its
 * module name, which comes from the entry's path. A bad entry is logged and skipped while its
 * neighbours load; an archive that cannot be opened is logged and gives 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "LuaTestSupport.h"
#include "services/FileUtils.h"

using lua_test::LuaSession;
using lua_test::TempFolder;
using lua_test::ZipFixtureEntry;
using testing_support::Harness;

namespace {

TEST(LuaZipLoader, SourceAndBytecodeChunksBecomeRequireable) {
    Harness h;
    LuaSession lua;
    TempFolder dir;
    // The chunk keeps its "..." argument, so the test can see which module name require passes to
    // a binary chunk.
    std::string bytecode = lua_test::compileToBytecode(
        "local name = ...\n"
        "return { answer = function() return 42 end, loadedAs = name }\n",
        dir);
    // compileToBytecode reports failure as an empty string, so this comes before the look at the
    // first four bytes.
    ASSERT_FALSE(bytecode.empty());
    ASSERT_EQ(bytecode.compare(0, 4, "\x1bLua"), 0) << "not a Lua binary chunk";
    ASSERT_TRUE(lua_test::writeZip(dir.file("res/framework.zip"),
                                   {
                                       {"framework/", ""},
                                       {"framework/util.lua", "return { value = 7, loadedAs = ... }\n"},
                                       {"framework/net/compiled.luac", bytecode},
                                       {"boot", "booted = true"},
                                   }));
    // Found through FileUtils, like the framework archive of the host.
    eng::FileUtils::getInstance()->addSearchPath(dir.path());

    // Four entries are written, but the folder entry is not counted.
    EXPECT_EQ(lua->loadChunksFromZip("res/framework.zip"), 3);
    EXPECT_EQ(lua.eval("type(package.preload['framework.util'])"), "function");
    EXPECT_EQ(lua.eval("require('framework.util').value"), "7");
    EXPECT_EQ(lua.eval("require('framework.util').loadedAs"), "framework.util");
    // Slashes become dots and the extension goes: framework/net/compiled.luac is required as
    // framework.net.compiled. The entry boot has no extension and keeps its name.
    EXPECT_EQ(lua.eval("require('framework.net.compiled').answer()"), "42");
    EXPECT_EQ(lua.eval("require('framework.net.compiled').loadedAs"), "framework.net.compiled");
    // The boot chunk returns nothing, so require yields true and the expression goes on to the
    // global the chunk has set.
    EXPECT_EQ(lua.eval("(require('boot') and booted)"), "true");
    EXPECT_EQ(lua.eval("package.preload['framework']"), "nil") << "folder entries load nothing";
    // The folder entry is passed over silently, not reported as a bad one.
    EXPECT_FALSE(h.log().contains("LuaEngine:"));
}

TEST(LuaZipLoader, BadEntriesAreLoggedAndTheOthersLoad) {
    Harness h;
    LuaSession lua;
    TempFolder dir;
    struct Bad {
        ZipFixtureEntry entry;
        const char* logged;
    };
    const std::vector<Bad> bad = {
        {{"broken.lua", "return {"}, "entry broken.lua of"},
        {{"../escape.lua", "escaped = true"}, "\"../escape.lua\""},
        {{"lib/../../up.lua", "escaped = true"}, "\"lib/../../up.lua\""},
        {{"/etc/absolute.lua", "escaped = true"}, "\"/etc/absolute.lua\""},
        {{"C:/drive.lua", "escaped = true"}, "\"C:/drive.lua\""},
        {{"lib\\windows.lua", "escaped = true"}, "\"lib\\windows.lua\""},
        {{"lib//double.lua", "escaped = true"}, "\"lib//double.lua\""},
        {{"./dot.lua", "escaped = true"}, "\"./dot.lua\""},
        {{"../", ""}, "\"../\""},
        {{"crc.lua", "escaped = true", /*badCrc=*/true}, "crc.lua of"},
    };
    std::vector<ZipFixtureEntry> entries = {{"first.lua", "return 'first'"}};
    // The bad entries sit between two good ones, so loading last.lua shows that the reader goes on
    // after each refusal.
    for (const Bad& b : bad) entries.push_back(b.entry);
    entries.push_back({"last.lua", "return 'last'"});
    std::string archive = dir.file("chunks.zip");
    ASSERT_TRUE(lua_test::writeZip(archive, entries));

    EXPECT_EQ(lua->loadChunksFromZip(archive), 2);
    EXPECT_EQ(lua.eval("require('first')"), "first");
    EXPECT_EQ(lua.eval("require('last')"), "last");
    for (const Bad& b : bad) EXPECT_TRUE(h.log().contains(b.logged)) << b.entry.name;
    // Ten bad entries less broken.lua and crc.lua, which have acceptable paths and fail for other
    // reasons.
    EXPECT_EQ(h.log().count("unsafe path"), 8u);
    EXPECT_TRUE(h.log().contains("does not compile"));
    // The source in crc.lua would compile; only its stored checksum is wrong.
    EXPECT_TRUE(h.log().contains("CRC mismatch"));
    // Nothing of the refused entries ran or reached package.preload.
    EXPECT_EQ(lua.eval("escaped"), "nil");
    // The keys of package.preload are names, so "#" would not count them and the loop does.
    EXPECT_EQ(
        lua.eval("(function() local n = 0 for _ in pairs(package.preload) do n = n + 1 end return n end)()"),
        "2");
}

TEST(LuaZipLoader, MissingOrDamagedArchiveIsLoggedAndLoadsNothing) {
    Harness h;
    LuaSession lua;
    TempFolder dir;
    std::string good = dir.file("good.zip");
    ASSERT_TRUE(lua_test::writeZip(good, {{"a.lua", "return 1"}, {"b.lua", "return 2"}}));
    std::string whole = lua_test::readFile(good);
    // A zip keeps its central directory at the end, so the first half alone has no index to open
    // it by.
    std::string truncated = dir.write("truncated.zip", whole.substr(0, whole.size() / 2));
    std::string text = dir.write("text.zip", "this is not an archive\n");
    std::string empty = dir.write("empty.zip", "");

    eng::LogCapture log;
    for (const std::string& path : {dir.file("missing.zip"), truncated, text, empty}) {
        log.clear();
        EXPECT_EQ(lua->loadChunksFromZip(path), 0) << path;
        EXPECT_TRUE(h.log().contains("cannot open the chunk archive " + path)) << path;
    }
    EXPECT_EQ(lua.eval("package.preload.a"), "nil");
    // The same Lua state takes a good archive after four failures.
    EXPECT_EQ(lua->loadChunksFromZip(good), 2) << "the state is still fine";
}

}  // namespace
