// The JSON parsers and settings of createCTypeForLua, as the scripts call them.

#include <string>

#include "CoreLuaFixture.h"
#include "EnvOverride.h"
#include "scripting/createCTypeForLua.h"
#include "util/AppConfig.h"

using namespace scripting_test;

namespace {

using ScriptServicesTest = CoreLuaTest;

// A Lua long string holding `text` as it is.
std::string longString(const std::string& text) {
    // The level-two brackets let the text contain ]], which nested JSON arrays such as [[1,2]] do
    // and which would end a plain long string. Backslashes and quotes need no escaping either. The
    // text must not contain ]==] and must not start with a newline, which Lua would drop.
    return "[==[" + text + "]==]";
}

TEST_F(ScriptServicesTest, MakeVector1ReadsATopLevelArrayOfInts) {
    struct Case {
        const char* json;
        const char* ints;
    };
    // The array has to be the whole text: a root object, a missing bracket or trailing words give
    // an empty list. Inside a valid array, an element that is not an int, such as 3.5 or null,
    // reads as 0 and keeps its place, and so does 4294967296, which is too large for an int.
    const Case cases[] = {
        {"[3,1,2]", "3,1,2"},
        {"[]", ""},
        {"{\"root\":[1]}", ""},
        {"[1,\"two\",3.5,null,4]", "1,0,0,0,4"},
        {"[4294967296, -7]", "0,-7"},
        {"[1,2", ""},
        {"", ""},
        {"[1] trailing", ""},
    };
    for (const Case& c : cases) {
        // For an empty list the loop runs from 0 to -1, so not at all, and the joined text is
        // empty.
        const std::string code = "local v = createCTypeForLua:makeVector1(" + longString(c.json) +
                                 ")\nlocal out = {}\nfor i = 0, v:size() - 1 do out[#out + 1] = v[i] end\n"
                                 "ints = table.concat(out, ',')";
        ASSERT_TRUE(m_lua.run(code)) << c.json;
        EXPECT_EQ(m_lua.eval("ints"), c.ints) << c.json;
    }
    // The parser logs its own name and then the text it was given on the next line.
    EXPECT_TRUE(m_h.log().contains("makeVector1\n[3,1,2]"));
}

// Decodes once in C++ to compare whole fields, then again from Lua to check the types and the
// indexing a script sees.
TEST_F(ScriptServicesTest, MakeVector2ReadsSpinsInTheServerFormat) {
    const std::string spins = R"({"root":[
        {"win":40,"total_win":90,"matrix":[[1,2,3],[4,5,6]],"wild_matrix":[[0,1,0]],"choose":[[1],[0]],
         "special":[[9]],"scatter_matrix":[[2,2]],"scatter_choose":[[1,1]],"collection_matrix":[[0],[1]],
         "is_win_scatter":true,"free_count":3,"win_free_count":10,"collection_count":2,
         "combinations":[{"win":40,"element":5,"lineIndex":7,"winLine":[1,1,1],"lineChoose":[1,1,0]}]},
        {"win":"lots","matrix":[[1],"x",[2]]}
    ]})";
    // Several fields are named differently from their JSON keys: special fills specialMatrix,
    // choose fills choose, and lineIndex fills lineNumber.
    std::vector<SpinData> decoded = createCTypeForLua::makeVector2(spins);
    ASSERT_EQ(decoded.size(), 2u);
    const SpinData& first = decoded[0];
    EXPECT_EQ(first.win, 40);
    EXPECT_EQ(first.totalWin, 90);
    EXPECT_EQ(first.matrix, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(first.wildMatrix, (std::vector<std::vector<int>>{{0, 1, 0}}));
    EXPECT_EQ(first.choose, (std::vector<std::vector<int>>{{1}, {0}}));
    EXPECT_EQ(first.specialMatrix, (std::vector<std::vector<int>>{{9}}));
    EXPECT_EQ(first.scatterMatrix, (std::vector<std::vector<int>>{{2, 2}}));
    EXPECT_EQ(first.scatterChoose, (std::vector<std::vector<int>>{{1, 1}}));
    EXPECT_EQ(first.collectionMatrix, (std::vector<std::vector<int>>{{0}, {1}}));
    EXPECT_TRUE(first.isWinScatter);
    EXPECT_EQ(first.freeCount, 3);
    EXPECT_EQ(first.winFreeCount, 10);
    EXPECT_EQ(first.collectionCount, 2);
    // The text has no key for these two, so they keep their empty and zero defaults.
    EXPECT_TRUE(first.realMatrix.empty());
    EXPECT_EQ(first.scatterBuff, 0);
    ASSERT_EQ(first.combinations.size(), 1u);
    EXPECT_EQ(first.combinations[0].win, 40);
    EXPECT_EQ(first.combinations[0].element, 5);
    EXPECT_EQ(first.combinations[0].lineNumber, 7);
    EXPECT_EQ(first.combinations[0].winLine, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(first.combinations[0].lineChoose, (std::vector<int>{1, 1, 0}));
    // Missing and mistyped values read as 0 and empty; a row that is not a list keeps its place.
    const SpinData& second = decoded[1];
    EXPECT_EQ(second.win, 0);
    EXPECT_TRUE(second.combinations.empty());
    // The middle row was a string and becomes an empty row, so [2] stays at index 2 and the row
    // numbers still match the server's.
    EXPECT_EQ(second.matrix, (std::vector<std::vector<int>>{{1}, {}, {2}}));

    // Empty text, an array at the top, a root that is not an array, and broken JSON all give an
    // empty list, not an exception.
    for (const char* bad : {"", "[1]", "{\"root\":{}}", "{\"root\":[{}] x"}) {
        EXPECT_TRUE(createCTypeForLua::makeVector2(bad).empty()) << bad;
    }

    // From a script: the list type and the records inside it.
    ASSERT_TRUE(m_lua.run("local v = createCTypeForLua:makeVector2(" + longString(spins) +
                          ")\nseen = tolua.type(v) .. ' ' .. v:size() .. ' ' .. v[0].matrix[1][2] .. ' ' .."
                          " v[0].combinations[0].lineNumber"));
    // Indices start at 0, so matrix[1][2] is the third number of the second row, 6.
    EXPECT_EQ(m_lua.eval("seen"), "vector<SpinData> 2 6 7");

    // Wins past 32 bits reach a script whole, up to 2^53; a larger one is no win.
    ASSERT_TRUE(m_lua.run("local v = createCTypeForLua:makeVector2(" +
                          longString(R"({"root":[{"win":2147483649,"total_win":9007199254740992},)"
                                     R"({"win":9007199254740993,"total_win":2147483649}]})") +
                          ")\nwins = string.format('%.0f %.0f %.0f %.0f', v[0].win, v[0].totalWin, v[1].win,"
                          " v[1].totalWin)"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it reads as 0; the total_win
    // beside it is still read.
    EXPECT_EQ(m_lua.eval("wins"), "2147483649 9007199254740992 0 2147483649");
}

TEST_F(ScriptServicesTest, MakeVector3AndMakeMap1ReadTheirRootArrays) {
    // Width becomes x and height y; a missing or mistyped one is 0 without losing the point.
    std::vector<eng::Vec2> points = createCTypeForLua::makeVector3(
        R"({"root":[{"width":120.5,"height":80},{"height":3},{"width":"x"}]})");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], eng::Vec2(120.5f, 80));
    EXPECT_EQ(points[1], eng::Vec2(0, 3));
    EXPECT_EQ(points[2], eng::Vec2(0, 0));
    // Unlike makeVector1, this parser needs the array under root, so a bare array gives nothing.
    EXPECT_TRUE(createCTypeForLua::makeVector3("[{\"width\":1}]").empty());

    std::map<int, WheelImageData> images = createCTypeForLua::makeMap1(
        R"({"root":[{"key":5,"value":"a.png","priority":2},{"key":1,"value":"b.png"},)"
        R"({"key":5,"value":"c.png"}]})");
    // Three elements but two keys, as 5 comes twice.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[5].imgName, "c.png") << "a repeated key keeps its last element";
    // The later element replaces the earlier one whole: it has no priority of its own, and the
    // earlier 2 is not carried over.
    EXPECT_EQ(images[5].priority, 0);
    EXPECT_EQ(images[1].imgName, "b.png");
    EXPECT_EQ(images[1].priority, 0);
    EXPECT_TRUE(createCTypeForLua::makeMap1("{\"root\":3}").empty());

    ASSERT_TRUE(
        m_lua.run("local p = createCTypeForLua:makeVector3('{\"root\":[{\"width\":4,\"height\":6}]}')\n"
                  "point = p[0].x .. 'x' .. p[0].y\n"
                  "map = tolua.type(createCTypeForLua:makeMap1('{\"root\":[]}'))"));
    EXPECT_EQ(m_lua.eval("point"), "4x6");
    EXPECT_EQ(m_lua.eval("map"), "map<int,WheelImageData>");
    EXPECT_TRUE(m_h.log().contains("makeVector3\n"));
    EXPECT_TRUE(m_h.log().contains("makeMap1\n"));
}

TEST_F(ScriptServicesTest, ScriptsReadTheLobbyRootAndTheSigningSecretFromTheSettings) {
    {
        // The override lives only in this block, so the variables are restored before the checks;
        // the scripts therefore read what load stored, not the environment.
        testing_support::EnvOverride env;
        env.set("QH_LOBBY_ROOT", "https://lobby.test");
        env.set("QH_SIGNING_SECRET", "Qh7secret0signing1key2for3tests4");
        ASSERT_TRUE(Singleton<AppConfig>::getInstance()->load(""));
    }

    // The root was set without a final slash and comes back with one, so scripts can append a path
    // directly.
    EXPECT_EQ(m_lua.eval("createCTypeForLua:getURL_prefix()"), "https://lobby.test/");
    EXPECT_EQ(m_lua.eval("createCTypeForLua:getGameKey()"), "Qh7secret0signing1key2for3tests4");
    EXPECT_EQ(m_lua.eval("createCTypeForLua:getVersionCode() .. ' ' .. createCTypeForLua:getDeviceCode()"),
              "622 1");
    // The settings object is shared and outlives this test, so without a second load later tests
    // would still see the test root and secret. The result is dropped on purpose, as nothing here
    // depends on it.
    static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // back to the environment alone
}

}  // namespace
