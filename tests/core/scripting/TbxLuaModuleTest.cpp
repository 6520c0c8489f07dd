// The module as scripts use it: the shared state and the helpers, 64-bit numbers, lists, records
// by value and in place, the constants, and tolua++'s errors for wrong arguments.
#include <cstdint>
#include <limits>
#include <string>

#include "CoreLuaFixture.h"
#include "lobby/LobbyLoadingScene.h"
#include "util/Util.h"

using namespace scripting_test;

namespace {

using BindingTest = CoreLuaTest;

// Checks that scripts and C++ work on one shared state: C++ sets fields that Lua reads, Lua
// changes fields that C++ reads, and no copying step lies between them.
TEST_F(BindingTest, ScriptsReachTheHelpersAndTheSharedState) {
    EXPECT_EQ(m_lua.eval("Util:formatNumber(1234567)"), "1,234,567");
    // 3661 seconds are one hour, one minute and one second, each padded to two digits.
    EXPECT_EQ(m_lua.eval("Util:formatTimeout(3661)"), "01:01:01");
    // The function rawequal skips any __eq metamethod, so true means both calls returned the very
    // same userdata.
    EXPECT_EQ(m_lua.eval("rawequal(DataCenter:getInstance(), DataCenter:getInstance())"), "true");

    dc()->playerId = "p-1";
    dc()->level = 12;
    // The push_back acts on the DataCenter's own list, because a field that is an object is
    // reached in place. Had the getter returned a copy, the 50 would be lost.
    ASSERT_TRUE(
        m_lua.run("local dc = DataCenter:getInstance()\n"
                  "dc.level = dc.level + 1\n"
                  "dc.token = 'tk'\n"
                  "dc.denominations:push_back(50)\n"
                  "seen = dc.playerId .. ' ' .. Util:getUserId()"));
    EXPECT_EQ(dc()->level, 13);
    EXPECT_EQ(dc()->token, "tk");
    // The size is asserted so that a missing element ends the test here and the next line does not
    // read past the list.
    ASSERT_EQ(dc()->denominations.size(), 1u);
    EXPECT_EQ(dc()->denominations[0], 50);
    EXPECT_EQ(m_lua.eval("seen"), "p-1 p-1");

    // The login scene's factory: the start-up script opens it as the first scene.
    ASSERT_TRUE(m_lua.run("Util:replaceScene(LobbyLoadingScene:scene())"));
    // No frame has run since the call, so the new scene must be the running one at once.
    ASSERT_NE(m_h.runningScene(), nullptr);
    EXPECT_EQ(m_h.runningScene()->getTag(), Util::kReloginSceneTag);
    EXPECT_NE(m_h.find<LobbyLoadingScene>(), nullptr);
}

// Lua numbers are doubles here, which hold each whole number up to 2^53 exactly. Past the range of
// int64 the binding must pick a value itself, since converting such a double in C++ is undefined.
TEST_F(BindingTest, SixtyFourBitValuesAreExactUpTo2Pow53AndSaturateBeyond) {
    // The coins are formatted with %.0f because Lua's default conversion keeps only 14 significant
    // digits and would shorten 2^53, which has 16.
    ASSERT_TRUE(
        m_lua.run("local dc = DataCenter:getInstance()\n"
                  "dc:setCoin(2^53)\n"
                  "coins = string.format('%.0f', dc:getCoin())\n"
                  "dc:addCoin(-1)\n"
                  "dc.experience = 2^53 - 1\n"
                  "dc.tickets = 2^70\n"
                  "dc.level_max_xp = -2^70"));
    EXPECT_EQ(m_lua.eval("coins"), "9007199254740992");
    // The subtraction shows that the last digit survives: 9007199254740992 becomes
    // 9007199254740991.
    EXPECT_EQ(dc()->getCoin(), (std::int64_t{1} << 53) - 1);
    EXPECT_EQ(dc()->experience, (std::int64_t{1} << 53) - 1);
    // 2^70 lies above the int64 range and gives its maximum; -2^70 below gives the minimum.
    EXPECT_EQ(dc()->tickets, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(dc()->level_max_xp, std::numeric_limits<std::int64_t>::min());

    // A spin record's wins and the win a machine scene opens on are such values too.
    ASSERT_TRUE(
        m_lua.run("local spin = createCTypeForLua:createSpinData()\n"
                  "spin.win = 2^31 + 1\n"
                  "spin.totalWin = 2^53\n"
                  "local data = createCTypeForLua:createSlotsSceneData()\n"
                  "data.refreshWin = 2^53 - 1\n"
                  "wins = string.format('%.0f %.0f %.0f', spin.win, spin.totalWin, data.refreshWin)"));
    // 2^31 + 1 would turn negative in a 32-bit int, so the first number shows that the win is held
    // in a wider type.
    EXPECT_EQ(m_lua.eval("wins"), "2147483649 9007199254740992 9007199254740991");

    // NaN and the infinities read as 0 wherever a script hands over a 64-bit value.
    ASSERT_TRUE(
        m_lua.run("local dc = DataCenter:getInstance()\n"
                  "dc:setGem(0/0)\n"
                  "dc.tickets = 1/0\n"
                  "gemText = Util:formatNumber(-1/0)"));
    EXPECT_EQ(dc()->getGem(), 0);
    EXPECT_EQ(dc()->tickets, 0);
    EXPECT_EQ(m_lua.eval("gemText"), "0");
}

// Covers the explicit conversions scripts call for themselves, as opposed to those made when a
// field is assigned.
TEST_F(BindingTest, NumberConversionsOfTheScriptServices) {
    struct Case {
        const char* expression;
        const char* value;
    };
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. 1e19 is above 2^63, about
    // 9.22e18, and is held at the limit; the comparison with 2^63 is made in Lua because the int64
    // maximum rounds to that double. GlongDiv keeps the fraction, 7 / 2 = 3.5, and gives 0 for a
    // zero divisor where plain Lua would give infinity.
    const Case cases[] = {
        {"createCTypeForLua:LuaNum2Glong(1234567.0)", "1234567"},
        {"createCTypeForLua:LuaNum2Glong(-2.9)", "-2"},
        {"createCTypeForLua:LuaNum2Glong(2.9)", "2"},
        {"createCTypeForLua:LuaNum2Glong(1000000)", "1000000"},
        {"createCTypeForLua:LuaNum2Glong(0/0)", "0"},
        {"createCTypeForLua:LuaNum2Glong(1/0)", "0"},
        {"createCTypeForLua:LuaNum2Glong(-1/0)", "0"},
        {"createCTypeForLua:LuaNum2Glong(1e19) == 2^63", "true"},
        {"createCTypeForLua:LuaNum2Glong(-1e19) == -2^63", "true"},
        {"createCTypeForLua:LuaNum2Glong(-2^63) == -2^63", "true"},
        {"string.format('%.0f', createCTypeForLua:Glong2LuaNum(2^53))", "9007199254740992"},
        {"createCTypeForLua:GlongDiv(7, 2)", "3.5"},
        {"createCTypeForLua:GlongDiv(7, 0)", "0"},
        {"createCTypeForLua:GlongDiv(-9, 4)", "-2.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(m_lua.eval(c.expression), c.value) << c.expression;
}

// Indices start at 0 as in C++, unlike Lua tables. A list made with new is freed by an explicit
// delete, while those made with new_local or by calling the class are left to the collector.
TEST_F(BindingTest, ListsRoundTripAndRefuseIndicesOutsideThem) {
    // The grid part shows the copying: element is a copy of grid[0], so pushing 4 to it leaves
    // grid[0] at size 1 until the copy is assigned back, and row keeps its size of 1 throughout.
    ASSERT_TRUE(
        m_lua.run("local v = vector_int_:new()\n"
                  "v:push_back(7)\n"
                  "first = v:size() .. ' ' .. v[0]\n"
                  "v[0] = 8\n"
                  "v:push_back(9)\n"
                  "second = v:size() .. ' ' .. v[0] .. ' ' .. v[1]\n"
                  "v:clear()\n"
                  "third = v:size()\n"
                  "v:delete()\n"
                  "local local_list = vector_string_()\n"
                  "local_list:push_back('a\\0b')\n"
                  "text = local_list[0]\n"
                  "local grid = vector_vector_int___:new_local()\n"
                  "local row = vector_int_:new_local()\n"
                  "row:push_back(3)\n"
                  "grid:push_back(row)\n"
                  "local element = grid[0]\n"
                  "element:push_back(4)\n"
                  "before = grid[0]:size()\n"
                  "grid[0] = element\n"
                  "cell = grid:size() .. ' ' .. before .. ' ' .. grid[0]:size() .. ' ' .. grid[0][1] .. ' ' "
                  ".. row:size()"));
    EXPECT_EQ(m_lua.eval("first"), "1 7");
    EXPECT_EQ(m_lua.eval("second"), "2 8 9");
    EXPECT_EQ(m_lua.eval("third"), "0");
    EXPECT_EQ(m_lua.eval("text"), "a") << "list texts are C strings";
    EXPECT_EQ(m_lua.eval("cell"), "1 1 2 4 1") << "lists copy what is pushed, read and written back";

    ASSERT_TRUE(m_lua.run("list = vector_int_:new_local(); list:push_back(1)"));
    // The list holds one element, so index 1 is already one past the end.
    EXPECT_NE(m_lua.errorOf("return list[1]").find("list index 1 out of range (size 1)"), std::string::npos);
    EXPECT_NE(m_lua.errorOf("return list[-1]").find("list index -1 out of range"), std::string::npos);
    // Writing past the end is an error and does not grow the list; push_back is the way to add.
    EXPECT_NE(m_lua.errorOf("list[5] = 2").find("list index 5 out of range"), std::string::npos);
    // An empty list of records raises an error too, so the script never gets as far as reading
    // win.
    EXPECT_NE(m_lua.errorOf("return vector_SpinData_:new_local()[0].win").find("out of range (size 0)"),
              std::string::npos);
    // The refused reads and the refused write left the size and the element as they were.
    EXPECT_EQ(m_lua.eval("list:size() .. ' ' .. list[0]"), "1 1");
}

// A script's number reaches an int or unsigned field, argument or list index cut toward zero and held
// to the type's range; NaN and the infinities give 0.
TEST_F(BindingTest, IntegersFromScriptsSaturate) {
    struct Case {
        const char* number;
        int asInt;
        const char* asUnsigned;
    };
    // The unsigned results are texts because Lua prints them. 3e9 shows the two ranges apart: it
    // is above the int maximum of 2147483647, yet fits an unsigned, which reaches 4294967295.
    // Negative numbers give 0 for an unsigned.
    const Case cases[] = {
        {"3e9", std::numeric_limits<int>::max(), "3000000000"},
        {"-3e9", std::numeric_limits<int>::min(), "0"},
        {"2^31", std::numeric_limits<int>::max(), "2147483648"},
        {"-2^31", std::numeric_limits<int>::min(), "0"},
        {"2^31 - 1", std::numeric_limits<int>::max(), "2147483647"},
        {"2^32", std::numeric_limits<int>::max(), "4294967295"},
        {"1e300", std::numeric_limits<int>::max(), "4294967295"},
        {"-2.9", -2, "0"},
        {"7.9", 7, "7"},
        {"0/0", 0, "0"},
        {"1/0", 0, "0"},
        {"-1/0", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The level starts at 1 so that the cases expecting 0 prove the assignment took place; a
        // leftover 0 would pass unnoticed.
        dc()->level = 1;
        // The number is pasted in as Lua source, so Lua itself works out 2^31 or 0/0. The list
        // gets a 1 first at index 1, since an element must exist before it can be written by
        // index.
        ASSERT_TRUE(m_lua.run(std::string("local n = ") + c.number +
                              "\n"
                              "DataCenter:getInstance().level = n\n"
                              "list = vector_int_:new_local()\n"
                              "list:push_back(n)\n"
                              "list:push_back(1)\n"
                              "list[1] = n\n"
                              "element = createCTypeForLua:createElement()\n"
                              "element.type = n"));
        EXPECT_EQ(dc()->level, c.asInt) << "field";
        EXPECT_EQ(m_lua.eval("list[0]"), std::to_string(c.asInt)) << "argument";
        EXPECT_EQ(m_lua.eval("list[1]"), std::to_string(c.asInt)) << "element written by index";
        EXPECT_EQ(m_lua.eval("element.type"), c.asUnsigned) << "unsigned field";
    }

    // Indices saturate too, so one far beyond the list is refused as what it is.
    ASSERT_TRUE(m_lua.run("list = vector_int_:new_local(); list:push_back(5)"));
    // Cut to 32 bits, 2^32 would be 0 and quietly read the 5; held to the int maximum, it is
    // refused. The same goes for -2^40 below.
    EXPECT_NE(m_lua.errorOf("return list[2^32]").find("list index 2147483647 out of range"),
              std::string::npos);
    EXPECT_NE(m_lua.errorOf("list[-2^40] = 1").find("list index -2147483648 out of range"),
              std::string::npos);
    // NaN becomes index 0, which exists, so this reads the first element and raises no error.
    EXPECT_EQ(m_lua.eval("list[0/0]"), "5");
}

// Shows the two ways a script meets a record. Pushing to or reading from a list copies it, so
// changes need a write back by index, while a record that is a field of another, such as
// tournament or freeSpinGame, is changed where it lies.
TEST_F(BindingTest, RecordsComeByValueAndTheirFieldsInPlace) {
    ASSERT_TRUE(
        m_lua.run("local g = createCTypeForLua:createGameInfo()\n"
                  "fresh = g.gameId .. '|' .. g.name .. '|' .. tostring(g.isLua) .. '|' .. g.jackpot\n"
                  "g.gameId = 7\n"
                  "g.name = 'africa'\n"
                  "g.tournament.jackPot = 2^40\n"
                  "g.champion.playerName = 'Ana'\n"
                  "local dc = DataCenter:getInstance()\n"
                  "dc.gameMaps:push_back(g)\n"
                  "g.gameId = 8\n"
                  "local copy = dc.gameMaps[0]\n"
                  "copy.zipVersion = 3\n"
                  "unchanged = dc.gameMaps[0].zipVersion\n"
                  "dc.gameMaps[0] = copy\n"
                  "dc.freeSpinGame.stages:push_back(5)\n"
                  "dc.freeSpinGame.count = 2\n"
                  "dc.freeSpinGame:reset()"));
    // A fresh record starts with zero, empty and false fields; the empty name leaves the two bars
    // side by side.
    EXPECT_EQ(m_lua.eval("fresh"), "0||false|0");
    EXPECT_EQ(m_lua.eval("unchanged"), "0") << "an element read from a list is a copy";
    ASSERT_EQ(dc()->gameMaps.size(), 1u);
    const GameInfo& game = dc()->gameMaps[0];
    // The script set gameId to 8 after the push, and that change stayed in its own g.
    EXPECT_EQ(game.gameId, 7) << "the list holds a copy";
    EXPECT_EQ(game.name, "africa");
    EXPECT_EQ(game.zipVersion, 3);
    EXPECT_EQ(game.tournament.jackPot, std::int64_t{1} << 40);
    EXPECT_EQ(game.champion.playerName, "Ana");
    // The reset emptied the list the script had pushed 5 to, and cleared the count it had set to
    // 2.
    EXPECT_TRUE(dc()->freeSpinGame.stages.empty());
    EXPECT_EQ(dc()->freeSpinGame.count, 0);

    // Builds the nested records from the inside out, because each push copies: the combination
    // must have its winLine before it goes into the spin, and the spin its win before it goes into
    // the scene data.
    ASSERT_TRUE(
        m_lua.run("local s = createCTypeForLua:createSlotsSceneData()\n"
                  "local spin = createCTypeForLua:createSpinData()\n"
                  "local c = createCTypeForLua:createCombination()\n"
                  "c.winLine:push_back(1)\n"
                  "spin.combinations:push_back(c)\n"
                  "spin.totalWin = 300\n"
                  "s.spinDatas:push_back(spin)\n"
                  "s.collectionInfo.ticket = 4\n"
                  "scene = s.spinDatas[0].totalWin .. ' ' .. s.spinDatas[0].combinations[0].winLine[0]\n"
                  "  .. ' ' .. s.collectionInfo.ticket .. ' ' .. tolua.type(s)\n"
                  "local e = createCTypeForLua:createElement()\n"
                  "local p = createCTypeForLua:createSlotsPayInfo()\n"
                  "local w = createCTypeForLua:createWheelImageData()\n"
                  "local m = createCTypeForLua:createCollection3MInfo()\n"
                  "others = e.number .. e.payout:size() .. e.type .. p.pay .. w.priority .. w.imgName\n"
                  "  .. tostring(m.winMega) .. m.megaPool"));
    EXPECT_EQ(m_lua.eval("scene"), "300 1 4 SlotsSceneData");
    // Five zeros from number, payout size, type, pay and priority, then the empty image name,
    // false, and the pool's 0.
    EXPECT_EQ(m_lua.eval("others"), "00000false0");
}

// A field reached in place keeps the record around it: a script that keeps only the field still
// has a record behind it after the collector runs, and nothing stays once the field goes too.
TEST_F(BindingTest, AFieldReachedInPlaceKeepsItsRecord) {
    // Both records are temporaries that no variable names, so only the fields can keep them alive.
    // The collector runs twice because userdata with a finalizer is finalized in one cycle and its
    // memory freed in a later one. The writes afterwards would land in freed memory if the records
    // had gone.
    ASSERT_TRUE(
        m_lua.run("combos = createCTypeForLua:createSpinData().combinations\n"
                  "info = createCTypeForLua:createSlotsSceneData().collectionInfo\n"
                  "collectgarbage('collect')\n"
                  "collectgarbage('collect')\n"
                  "combos:push_back(createCTypeForLua:createCombination())\n"
                  "info.ticket = 4\n"
                  "seen = combos:size() .. ' ' .. info.ticket"));
    EXPECT_EQ(m_lua.eval("seen"), "1 4");

    // tolua++'s tables keep the room they grew to, so the first round sizes them and the
    // second must leave the memory where the first did.
    ASSERT_TRUE(
        m_lua.run("combos = nil; info = nil\n"
                  "function round()\n"
                  "  for i = 1, 2000 do local rows = createCTypeForLua:createSlotsSceneData().spinDatas end\n"
                  "  for i = 1, 4 do collectgarbage('collect') end\n"
                  "  return collectgarbage('count')\n"
                  "end\n"
                  "local first = round()\n"
                  "grown = round() - first"));
    // Each round makes 2000 records, so 16 kB allows about 8 bytes for each; keeping even one
    // small Lua object per record would go well past it. The count covers Lua's own memory, not
    // what C++ allocates.
    EXPECT_LT(std::stod(m_lua.eval("grown")), 16.0) << "kilobytes kept after the fields were dropped";
}

// Scripts use these names as plain globals and may store or send their numbers, so a changed enum
// order in C++ shows up here.
TEST_F(BindingTest, ConstantsHaveTheirValues) {
    struct Constant {
        const char* name;
        int value;
    };
    const Constant constants[] = {
        {"ElementNormal", 0},
        {"ElementWild", 1},
        {"ElementScatter", 2},
        {"StatusNormal", 1},
        {"StatusFreeSpin", 2},
        {"StatusAutoSpin", 3},
        {"ShowTypeSpin", 1},
        {"ShowTypeAutoSpin", 2},
        {"ShowTypeStop", 3},
        {"ShowTypeFreeSpin", 4},
        {"BigWin", 0},
        {"SuperWin", 1},
        {"MegaWin", 2},
        {"StoreDialogTypeCoins", 0},
        {"StoreDialogTypeGems", 1},
        {"RateDialogNormal", 0},
        {"RateDialogUpdate", 1},
        {"WinMini", 0},
        {"WinMajor", 1},
        {"WinMega", 2},
        {"NumberFormatOriginal", 1},
        {"NumberFormatChips", 2},
        {"NumberFormatCoins", 3},
        {"NumberFormatOriginalDollar", 4},
        {"NumberFormatChipsDollar", 5},
        {"NumberFormatCoinsDollar", 6},
        {"DialogShowNone", 0},
        {"DialogShowBounce", 1},
        {"DialogShowFromTop", 2},
        {"DialogShowFromBottom", 3},
        {"DialogShowFromLeft", 4},
        {"DialogShowFromRight", 5},
        {"DialogShowRotateFromLeft", 6},
        {"DialogShowRotateFromRight", 7},
        {"DialogShowFade", 8},
        {"tbx_match", 0},
        {"sunmarsh_match", 1},
    };
    // Guards the table itself: adding or dropping a row means changing this count as well.
    EXPECT_EQ(sizeof constants / sizeof constants[0], 37u);
    for (const Constant& c : constants) {
        // The type is checked apart from the value because eval returns text, in which the string
        // '0' and the number 0 look alike.
        EXPECT_EQ(m_lua.eval("type(" + std::string(c.name) + ")"), "number") << c.name;
        EXPECT_EQ(m_lua.eval(c.name), std::to_string(c.value)) << c.name;
    }
}

// Each call must fail in the argument check, before the C++ function behind it runs; the state set
// here and read at the end shows whether one got through.
TEST_F(BindingTest, WrongArgumentsRaiseToluaErrorsAndCallNothing) {
    dc()->setCoin(5);
    struct Case {
        const char* body;
        const char* message;
    };
    // A colon call passes the object as argument 1, so the first argument a script writes is
    // reported as #2. Calling getCoin with a dot and nil leaves it without an object, which has
    // its own message.
    const Case cases[] = {
        {"Util:formatNumber('many')",
         "error in function 'formatNumber'.\n     argument #2 is 'string'; 'number' expected."},
        {"Util:formatNumber()",
         "error in function 'formatNumber'.\n     argument #2 is '[no object]'; 'number' expected."},
        {"DataCenter:getInstance():setCoin({})", "error in function 'setCoin'.\n     argument #2 is 'table'"},
        {"DataCenter.getCoin(nil)", "invalid 'self' in function 'getCoin'"},
        {"DataCenter:getInstance().level = 'high'", "invalid type in variable assignment."},
        {"Util:replaceScene(DataCenter:getInstance())", "argument #2 is 'DataCenter'; 'Scene' expected."},
        {"vector_int_:new_local():push_back('x')", "error in function 'push_back'."},
    };
    for (const Case& c : cases) {
        const std::string error = m_lua.errorOf(c.body);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.body << "\n" << error;
    }
    // The coins are still 5, the level was never assigned, and the refused replaceScene started no
    // scene.
    EXPECT_EQ(dc()->getCoin(), 5);
    EXPECT_EQ(dc()->level, 0);
    EXPECT_EQ(m_h.runningScene(), nullptr);
}

}  // namespace
