/*
 * Drives the Lua host through a LuaSession and judges it by what calls return, what reaches the
 * harness log and which Lua globals eval reads back. The Harness is declared before the session,
 * so the Lua state closes before the harness is destroyed. Handlers follow one path: a script
 * defines a global function, handlerFor turns it into an integer id, the engine calls the function
 * by that id, and releaseHandler gives it up. Several tests end by checking for a Lua stack of
 * height 0, which a value left behind by a call would break.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "LuaTestSupport.h"
#include "scene/Scene.h"
#include "services/FileUtils.h"

using lua_test::LuaSession;
using lua_test::TempFolder;
using testing_support::Harness;

namespace {

TEST(LuaEngine, RunsStringsAndGoesOnAfterErrors) {
    Harness h;
    LuaSession lua;
    EXPECT_TRUE(lua->executeString("x = 1 + 1"));

    // A runtime error: logged with the message and where it came from.
    EXPECT_FALSE(lua->executeString("local function inner() error('boom') end\ninner()"));
    EXPECT_TRUE(h.log().contains("[LUA ERROR]"));
    EXPECT_TRUE(h.log().contains("boom"));
    EXPECT_TRUE(h.log().contains("stack traceback:"));
    // The script calls inner() as a plain statement. With "return inner()" it would be a tail
    // call, and Lua 5.1 would lose the name from the traceback.
    EXPECT_TRUE(h.log().contains("in function 'inner'"));

    // A chunk that does not compile, and an error object that is not a string.
    eng::LogCapture log;
    log.clear();
    EXPECT_FALSE(lua->executeString("x = = 3"));
    EXPECT_TRUE(h.log().contains("[LUA ERROR]"));
    EXPECT_TRUE(h.log().contains("unexpected symbol"));
    // error() accepts any value. A table without __tostring has no text of its own, so the log
    // names its type instead.
    EXPECT_FALSE(lua->executeString("error({})"));
    EXPECT_TRUE(h.log().contains("(error object is a table value)"));

    // The state is intact: the global set before the errors is still there.
    EXPECT_TRUE(lua->executeString("y = x * 10"));
    // x is still 2 from the first chunk, so y is 2 * 10. eval gives back text, hence the quoted
    // number.
    EXPECT_EQ(lua.eval("y"), "20");
    // The failed chunks count here too: an error message left on the stack would raise the height.
    EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST(LuaEngine, RunsFilesFoundThroughFileUtilsUnderTheirPath) {
    Harness h;
    LuaSession lua;
    TempFolder dir;
    // The scripts/ names below are relative and resolve only through this search path.
    eng::FileUtils::getInstance()->addSearchPath(dir.path());
    std::string ok = dir.write("scripts/ok.lua", "ran = (ran or 0) + 1\n");
    std::string bad = dir.write("scripts/bad.lua", "local a = 1\nlocal b = nil\nreturn b.field\n");
    // A first "#" line is skipped, as lua5.1 does, and line numbers hold.
    std::string shebang =
        dir.write("scripts/shebang.lua", "#!/usr/bin/lua5.1\nlocal n = 1\nerror('third line')\n");

    // Both calls reach the same file, once by relative name and once by full path. The chunk runs
    // again each time, unlike with require, so ran goes from nil to 1 to 2.
    EXPECT_TRUE(lua->executeScriptFile("scripts/ok.lua"));
    EXPECT_TRUE(lua->executeScriptFile(ok));
    EXPECT_EQ(lua.eval("ran"), "2");

    EXPECT_FALSE(lua->executeScriptFile("scripts/bad.lua"));
    EXPECT_TRUE(h.log().contains(bad + ":3: attempt to index local 'b'"))
        << "chunk named after its full path";
    EXPECT_TRUE(h.log().contains("stack traceback:"));

    EXPECT_FALSE(lua->executeScriptFile("scripts/shebang.lua"));
    EXPECT_TRUE(h.log().contains(shebang + ":3: third line"));

    EXPECT_FALSE(lua->executeScriptFile("scripts/missing.lua"));
    EXPECT_TRUE(h.log().contains("cannot read the script file scripts/missing.lua"));
    // ran is still 2 after the failed and missing files, so one more step gives 3.
    EXPECT_TRUE(lua->executeString("ran = ran + 1"));
    EXPECT_EQ(lua.eval("ran"), "3");
}

TEST(LuaEngine, SearchPathsComeInOrderAheadOfTheDefaults) {
    Harness h;
    LuaSession lua;
    TempFolder first, second;
    first.write("shared.lua", "return 'first'");
    second.write("shared.lua", "return 'second'");
    second.write("only_second.lua", "return 'found in second'");
    // Read before any path is added, so the comparison below does not depend on what the Lua build
    // has as its default.
    std::string defaults = lua.eval("package.path");

    lua->addSearchPath(first.path());
    // The trailing slash must not survive: the expected path has a single slash before "?.lua".
    lua->addSearchPath(second.path() + "/");
    lua->addSearchPath(first.path());  // a second time changes nothing
    EXPECT_EQ(lua.eval("package.path"), first.path() + "/?.lua;" + second.path() + "/?.lua;" + defaults);
    // Both folders hold shared.lua, and the folder added first wins. only_second.lua is missing
    // there, so the search goes on to the second folder.
    EXPECT_EQ(lua.eval("require('shared')"), "first");
    EXPECT_EQ(lua.eval("require('only_second')"), "found in second");
}

TEST(LuaEngine, HandlerGetsOneTableArgumentOnAClearedStack) {
    Harness h;
    LuaSession lua;
    eng::Scene* scene = eng::Scene::create();
    lua.run(
        "function onEvent(event, extra)\n"
        "  got = event; gotExtra = extra; return 'ignored', 'results'\n"
        "end");
    int handler = lua.handlerFor("onEvent");
    // 0 means that no function was found, and the calls below would have nothing to run.
    ASSERT_NE(handler, 0);

    lua_State* L = lua.L();
    lua_pushinteger(L, 99);  // left behind by someone: cleared before the call
    lua_pushstring(L, "stale");
    EXPECT_TRUE(lua->callHandlerWithTable(handler, {{"name", "completed"},
                                                    {"status", 200},
                                                    {"ratio", 0.25},
                                                    {"done", true},
                                                    {"body", std::string("a\0b", 3)},
                                                    {"scene", eng::LuaValue::object(scene, "Scene")},
                                                    {"none", eng::LuaValue::object(nullptr, "Scene")}}));
    // Height 0 covers both the two stale values and the two results the handler returns, which
    // nobody reads.
    EXPECT_EQ(lua_gettop(L), 0);
    // If 99 or "stale" had been passed along, it would have turned up as the second parameter.
    EXPECT_EQ(lua.eval("gotExtra"), "nil");
    EXPECT_EQ(lua.eval("got.name"), "completed");
    EXPECT_EQ(lua.eval("got.status + 1"), "201");
    EXPECT_EQ(lua.eval("got.ratio"), "0.25");
    // Compared inside Lua, because tostring() would print the string "true" just like the boolean.
    EXPECT_EQ(lua.eval("got.done == true"), "true");
    // The body is built with an explicit length of 3. Length 3 and a second byte of 0 show that it
    // was not cut at the embedded NUL.
    EXPECT_EQ(lua.eval("#got.body .. ':' .. got.body:byte(2)"), "3:0");
    EXPECT_EQ(lua.eval("tolua.type(got.scene)"), "Scene");
    // Calling a method shows that the userdata leads to a usable Scene, not merely that it carries
    // the type name. No tag was set, so the invalid one comes back.
    EXPECT_EQ(lua.eval("got.scene:getTag()"), std::to_string(eng::kInvalidTag));
    // A null object becomes nil, so scripts can test the field with a plain "if".
    EXPECT_EQ(lua.eval("got.none"), "nil");
    lua->releaseHandler(handler);
}

TEST(LuaEngine, FailingHandlerIsLoggedAndTheNextCallStillRuns) {
    Harness h;
    LuaSession lua;
    lua.run(
        "calls = 0\n"
        "function flaky(event)\n"
        "  calls = calls + 1\n"
        "  if event.fail then error('handler failed on ' .. event.name) end\n"
        "end");
    int handler = lua.handlerFor("flaky");
    // flaky counts before it raises, so the failed call is included in the 2 expected below. The
    // second event has no fail field; it reads as nil and the handler returns normally.
    EXPECT_FALSE(lua->callHandlerWithTable(handler, {{"name", "first"}, {"fail", true}}));
    EXPECT_TRUE(h.log().contains("handler failed on first"));
    EXPECT_TRUE(h.log().contains("stack traceback:"));
    EXPECT_TRUE(lua->callHandlerWithTable(handler, {{"name", "second"}}));
    EXPECT_EQ(lua.eval("calls"), "2");
    EXPECT_EQ(lua_gettop(lua.L()), 0);
}

TEST(LuaEngine, HandlerReferencesKeepFunctionsUntilReleased) {
    Harness h;
    LuaSession lua;
    lua.run("count = 0; function bump() count = count + 1 end; notAFunction = 5");
    // A value that is not a function and a name that is not defined both give 0, the same id that
    // callHandlerWithTable refuses below.
    EXPECT_EQ(lua.handlerFor("notAFunction"), 0);
    EXPECT_EQ(lua.handlerFor("nothingHere"), 0);

    int handler = lua.handlerFor("bump");
    lua.run("bump = nil; collectgarbage()");  // the reference keeps it alive
    EXPECT_TRUE(lua->executeHandler(handler, 0));
    EXPECT_EQ(lua.eval("count"), "1");

    // After the release both ways of calling must refuse the id, and so must id 0. count stays at
    // 1, which shows that nothing ran.
    lua->releaseHandler(handler);
    EXPECT_FALSE(lua->executeHandler(handler, 0));
    EXPECT_FALSE(lua->callHandlerWithTable(handler, {}));
    EXPECT_FALSE(lua->callHandlerWithTable(0, {}));
    EXPECT_TRUE(h.log().contains("no function for handler"));
    EXPECT_EQ(lua.eval("count"), "1");

    // Ids are not reused: an id from a closed state finds nothing in the next.
    lua.run("function other() marker = 'wrong function' end");
    int before = lua.handlerFor("other");
    // The session stays usable across reset() because L() asks the engine for its state on each
    // use. A lua_State pointer saved before this line must not be used after it.
    lua->reset();
    lua.run("function other() marker = 'new state' end");
    int after = lua.handlerFor("other");
    EXPECT_NE(before, after);
    EXPECT_FALSE(lua->executeHandler(before, 0));
    // Were ids to start over with the new state, the old id could reach the new function and
    // marker would be set here.
    EXPECT_EQ(lua.eval("marker"), "nil");
    EXPECT_TRUE(lua->executeHandler(after, 0));
    EXPECT_EQ(lua.eval("marker"), "new state");
}

TEST(LuaEngine, ExecuteHandlerPassesThePushedValues) {
    Harness h;
    LuaSession lua;
    // select('#', ...) also counts a trailing nil, which the length of a table would not do
    // reliably.
    lua.run("function collect(...) got = {n = select('#', ...), ...} end");
    int handler = lua.handlerFor("collect");
    lua->pushInt(-7);
    lua->pushBoolean(false);
    lua->pushNumber(2.5);
    lua->pushString(std::string("x\0y", 3));
    lua->pushNil();
    // The count must match the five pushes above, the nil included. The values arrive in the order
    // they were pushed.
    EXPECT_TRUE(lua->executeHandler(handler, 5));
    EXPECT_EQ(lua_gettop(lua.L()), 0);
    EXPECT_EQ(lua.eval("got.n"), "5");
    EXPECT_EQ(lua.eval("got[1] .. ' ' .. tostring(got[2]) .. ' ' .. got[3] .. ' ' .. #got[4]"),
              "-7 false 2.5 3");
    EXPECT_EQ(lua.eval("got[5]"), "nil");
}

TEST(LuaEngine, CallsDottedGlobalsThatExist) {
    Harness h;
    LuaSession lua;
    // The script prepares the ways a lookup can end: a function at the top or deep in tables, a
    // function that raises, a number in the middle of a path, and a table whose __index raises.
    lua.run(
        "hits = {}\n"
        "function top() hits[#hits + 1] = 'top' end\n"
        "app = { scenes = { lobby = { enter = function() hits[#hits + 1] = 'enter' end } }, count = 3 }\n"
        "app.broken = function() error('broken on purpose') end\n"
        "strict = setmetatable({}, { __index = function(_, k) error('no field ' .. k) end })");
    struct Case {
        const char* name;
        bool called;
    };
    const Case cases[] = {
        {"top", true},
        {"app.scenes.lobby.enter", true},
        {"app.broken", true},  // found and called; its error is logged
        {"app.scenes.lobby.leave", false},
        {"app.scenes", false},  // a table, not a function
        {"app.count.x", false},
        {"nothing.at.all", false},
        {"", false},
        {"app..scenes", false},
        {"app.scenes.lobby.enter.", false},
        {"strict.anything", false},  // the lookup itself raises: logged, not called
    };
    for (const Case& c : cases) {
        // The result says whether a function was found and called, not whether it succeeded:
        // app.broken gives true although it raises.
        EXPECT_EQ(lua->callGlobalFunction(c.name), c.called) << c.name;
    }
    // One hit for each good name: the path with the trailing dot did not fall back to calling
    // enter a second time.
    EXPECT_EQ(lua.eval("table.concat(hits, ',')"), "top,enter");
    EXPECT_TRUE(h.log().contains("broken on purpose"));
    EXPECT_TRUE(h.log().contains("no field anything"));
    EXPECT_EQ(lua_gettop(lua.L()), 0);
}

}  // namespace
