// The scripts' module against the list of what it registers (tests/fixtures/lua/module_contents.json):
// every type under its Lua and C++ names with its base, its functions, its fields (readable, and
// writable unless read-only), the number constants, nothing else beside the engine's own binding;
// the module's totals; the kinds of the fields scripts can reach on an object; each function with
// more than one form called in each; the listener fields giving the object as that listener.
#include <gtest/gtest.h>
#include <json/json.h>
#include <lua.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Files.h"
#include "Harness.h"
#include "lua/LuaEngine.h"
#include "scene/Scene.h"
#include "scripting/TbxLuaModule.h"
#include "util/ADInfo.h"
#include "util/DataCenter.h"
#include "util/FreeADInfo.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

namespace {

using Names = std::set<std::string>;

// The string keys of the Lua registry whose values are tables (tolua++ keeps each type's metatable
// there under its C++ name, and a "const " twin).
Names registryTypes(lua_State* L) {
    Names out;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            const std::string key = lua_tostring(L, -2);
            if (key.rfind("const ", 0) != 0) out.insert(key);
        }
        lua_pop(L, 1);
    }
    return out;
}

// The string keys of the table at the top of the stack whose values are functions (all, or those
// not of tolua++'s own making: metamethods and ".collector").
Names functionKeys(lua_State* L, bool own) {
    Names out;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) {
            const std::string key = lua_tostring(L, -2);
            if (!own || (key.rfind("__", 0) != 0 && key != ".collector")) out.insert(key);
        }
        lua_pop(L, 1);
    }
    return out;
}

// The keys of the subtable `name` of the table at the top of the stack; none without one.
Names subtableKeys(lua_State* L, const char* name) {
    Names out;
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) out.insert(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return out;
}

Names keysOf(const Json::Value& object) {
    Names out;
    if (object.isObject()) {
        for (const std::string& key : object.getMemberNames()) out.insert(key);
    }
    return out;
}

class ModuleContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServerJson::parse(testing_support::fixture("lua/module_contents.json"), m_list));
        m_engine = eng::LuaEngine::getInstance();
        L = m_engine->getLuaState();
        m_engineOnly = registryTypes(L);
        ASSERT_TRUE(tbx::openModule(*m_engine));
    }
    void TearDown() override { eng::LuaEngine::shutdown(); }

    bool run(const std::string& code) const { return m_engine->executeString(code); }
    std::string eval(const std::string& expression) const {
        if (!run("__eval = tostring(" + expression + ")")) return "<error>";
        lua_getglobal(L, "__eval");
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return value;
    }

    testing_support::CoreHarness m_state;
    testing_support::Harness m_h;
    testing_support::EndRequests m_endRequests;
    Json::Value m_list;
    eng::LuaEngine* m_engine = nullptr;
    lua_State* L = nullptr;
    Names m_engineOnly;
};

TEST_F(ModuleContentsTest, TheModuleRegistersWhatItsListSaysAndNothingElse) {
    const Json::Value& types = m_list["types"];
    ASSERT_TRUE(types.isArray());

    Names listed;
    for (const Json::Value& type : types) listed.insert(type["cxx"].asString());
    for (const Json::Value& only : m_list["typesOnly"]) listed.insert(only.asString());
    Names added;
    for (const std::string& name : registryTypes(L)) {
        if (!m_engineOnly.count(name)) added.insert(name);
    }
    EXPECT_EQ(added, listed) << "the module's types beside the engine's";

    int counted = 0;
    int fields = 0;
    int functions = 0;
    for (const Json::Value& type : types) {
        const std::string name = type["name"].asString();
        SCOPED_TRACE(name);
        if (type.get("counted", true).asBool()) ++counted;
        lua_getglobal(L, name.c_str());
        luaL_getmetatable(L, type["cxx"].asString().c_str());
        ASSERT_TRUE(lua_istable(L, -1));
        EXPECT_TRUE(lua_rawequal(L, -1, -2)) << "the global is the type's own table";
        lua_remove(L, -2);

        // The base, through tolua++'s table of each type's ancestors.
        const std::string base = type["base"].asString();
        lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
        lua_pushvalue(L, -2);
        lua_rawget(L, -2);
        ASSERT_TRUE(lua_istable(L, -1));
        Names ancestors;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_toboolean(L, -1)) {
                const std::string key = lua_tostring(L, -2);
                // tolua++ marks a class without a base with the empty name.
                if (!key.empty() && key.rfind("const ", 0) != 0) ancestors.insert(key);
            }
            lua_pop(L, 1);
        }
        if (base.empty()) {
            EXPECT_TRUE(ancestors.empty()) << "no base: " << ::testing::PrintToString(ancestors);
        } else {
            EXPECT_TRUE(ancestors.count(base)) << "based on " << base;
        }
        lua_pop(L, 2);

        const Json::Value& listFunctions = type["functions"];
        EXPECT_EQ(functionKeys(L, true), keysOf(listFunctions));
        for (const std::string& f : keysOf(listFunctions)) functions += listFunctions[f].asInt();
        const Json::Value& listFields = type["fields"];
        Names writable;
        for (const std::string& f : keysOf(listFields)) {
            if (!listFields[f].get("readOnly", false).asBool()) writable.insert(f);
        }
        EXPECT_EQ(subtableKeys(L, ".get"), keysOf(listFields));
        EXPECT_EQ(subtableKeys(L, ".set"), writable);
        fields += static_cast<int>(keysOf(listFields).size());
        lua_pop(L, 1);
    }

    const Json::Value& constants = m_list["constants"];
    for (const std::string& name : keysOf(constants)) {
        SCOPED_TRACE(name);
        lua_getglobal(L, name.c_str());
        ASSERT_TRUE(lua_isnumber(L, -1));
        EXPECT_EQ(lua_tonumber(L, -1), constants[name].asDouble());
        lua_pop(L, 1);
    }

    const Json::Value& totals = m_list["totals"];
    EXPECT_EQ(counted, totals["types"].asInt());
    EXPECT_EQ(fields, totals["fields"].asInt());
    EXPECT_EQ(functions, totals["functions"].asInt());
    EXPECT_EQ(static_cast<int>(keysOf(constants).size()), totals["constants"].asInt());
    EXPECT_EQ((std::vector<int>{counted, fields, functions, static_cast<int>(constants.size())}),
              (std::vector<int>{63, 215, 323, 37}));
}

// Every field of an object a script can make or reach reads as its kind: a number that keeps 2^40
// (64-bit) or not (32-bit), a boolean, a text, or an object of its bound type.
TEST_F(ModuleContentsTest, TheFieldsScriptsReachReadAsTheirKinds) {
    const std::map<std::string, std::string> objects = {
        {"Combination", "createCTypeForLua:createCombination()"},
        {"Element", "createCTypeForLua:createElement()"},
        {"SpinData", "createCTypeForLua:createSpinData()"},
        {"CollectionInfo", "createCTypeForLua:createCollectionInfo()"},
        {"Collection3MInfo", "createCTypeForLua:createCollection3MInfo()"},
        {"SlotsSceneData", "createCTypeForLua:createSlotsSceneData()"},
        {"SlotsPayInfo", "createCTypeForLua:createSlotsPayInfo()"},
        {"GameInfo", "createCTypeForLua:createGameInfo()"},
        {"WheelImageData", "createCTypeForLua:createWheelImageData()"},
        {"Tournament", "createCTypeForLua:createGameInfo().tournament"},
        {"Champion", "createCTypeForLua:createGameInfo().champion"},
        {"DataCenter", "DataCenter:getInstance()"},
        {"FreeSpinGame", "DataCenter:getInstance().freeSpinGame"},
    };
    int checked = 0;
    for (const Json::Value& type : m_list["types"]) {
        const auto made = objects.find(type["name"].asString());
        if (made == objects.end()) continue;
        ASSERT_TRUE(run("probe = " + made->second));
        const Json::Value& listFields = type["fields"];
        for (const std::string& f : keysOf(listFields)) {
            SCOPED_TRACE(type["name"].asString() + "." + f);
            const std::string kind = listFields[f]["kind"].asString();
            const std::string field = "probe." + f;
            if (kind == "64-bit" || kind == "int" || kind == "unsigned" || kind == "float") {
                EXPECT_EQ(eval("type(" + field + ")"), "number");
                ASSERT_TRUE(run(field + " = 2^40"));
                EXPECT_EQ(eval(field + " == 2^40"), kind == "64-bit" || kind == "float" ? "true" : "false");
                ASSERT_TRUE(run(field + " = 0"));
            } else if (kind == "bool") {
                EXPECT_EQ(eval("type(" + field + ")"), "boolean");
            } else if (kind == "text") {
                EXPECT_EQ(eval("type(" + field + ")"), "string");
            } else {
                EXPECT_EQ(eval("tolua.type(" + field + ")"), kind);
            }
            ++checked;
        }
    }
    // Every field but those of the records no script makes or reaches on its own (players, balances,
    // adverts, offers, earn-free entries) and the listener fields.
    EXPECT_EQ(checked, 215 - 9 - 4 - 3 - 3 - 8 - 5 - 1 - 4);
}

TEST_F(ModuleContentsTest, EachFormOfAFunctionWithSeveralIsCalledAndTheListenerFieldsGiveTheObject) {
    m_h.run(eng::Scene::create());
    m_h.director().setDrawingEnabled(false);  // nothing here looks at pixels
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    dc->ads = {ADInfo()};
    dc->freeAds = {FreeADInfo()};
    ASSERT_TRUE(run(
        "local dc = DataCenter:getInstance()\n"
        "fromAd = tolua.type(AdsDialog:create(dc.ads[0]))\n"
        "fromFree = tolua.type(AdsDialog:create(dc.freeAds[0]))\n"
        "blank = tolua.type(ZQButton:create())\n"
        "pictured = tolua.type(ZQButton:create('ui/ok.png', false))\n"
        "local at = ZQButton:create():getPosition()\n"
        "titled = tolua.type(ZQButton:create('OK', 'Arial', 20, at, 'ui/ok.png', false))\n"
        "local map = createCTypeForLua:makeMap1('{\"root\":[{\"key\":1,\"value\":\"a.png\"}]}')\n"
        "local strip = vector_int_:new_local()\n"
        "local reel = SlotsColumn:create(Size(100, 300), 3, map, strip, '')\n"
        "reel:start()\n"
        "rolling = tostring(reel:isRolling())\n"
        "later = SlotsColumn:create(Size(100, 300), 3, map, strip, '')\n"
        "Director:getInstance():getRunningScene():addChild(later)\n"
        "later:start(0.5)\n"
        "rollingLater = tostring(later:isRolling())\n"
        "local list = vector_int_:new_local()\n"
        "list:push_back(7)\n"
        "first = list[0]\n"
        "list[0] = 8\n"
        "second = list[0]\n"
        "local strip2 = SunmPromptBox:create(tbx_match)\n"
        "marquee = tolua.type(strip2.__SunmPromptBoxMarqueeDelegate__)\n"
        "listener = tolua.type(strip2.__ZQHTTPRequestDelegate__)"));
    EXPECT_EQ(eval("fromAd"), "AdsDialog");
    EXPECT_EQ(eval("fromFree"), "AdsDialog");
    EXPECT_EQ(eval("blank"), "ZQButton");
    EXPECT_EQ(eval("pictured"), "ZQButton");
    EXPECT_EQ(eval("titled"), "ZQButton");
    EXPECT_EQ(eval("rolling"), "true");
    EXPECT_EQ(eval("rollingLater"), "false") << "not before its delay";
    m_h.frames(31);
    EXPECT_EQ(eval("later:isRolling()"), "true");
    EXPECT_EQ(eval("first .. ' ' .. second"), "7 8");
    EXPECT_EQ(eval("marquee"), "SunmPromptBoxMarqueeDelegate");
    EXPECT_EQ(eval("listener"), "ZQHTTPRequestDelegate");
    m_h.frames(1);
}

}  // namespace
