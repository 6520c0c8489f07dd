// Destroyed objects leave tolua++'s pointer tables, so an object that later
// takes the same address is not handed to scripts as the old one.
#include <gtest/gtest.h>
#include <tolua++.h>

#include <new>
#include <string>

#include "Harness.h"
#include "LuaTestSupport.h"
#include "scene/Node.h"
#include "scene/Scene.h"

using lua_tests::LuaSession;
using testing_support::Harness;

namespace {

// Whether `type`'s pointer table (shared along its class hierarchy) holds `address`.
bool inPointerTable(lua_State* L, const char* type, void* address) {
    luaL_getmetatable(L, type);
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, address);
        lua_rawget(L, -2);
        found = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return found;
}

void* addressOfGlobal(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    void* address = lua_isuserdata(L, -1) ? *static_cast<void**>(lua_touserdata(L, -1)) : nullptr;
    lua_pop(L, 1);
    return address;
}

TEST(LuaPointerTable, DestroyedObjectLeavesIt) {
    Harness h;
    LuaSession lua;
    auto* node = new eng::Node();
    ASSERT_TRUE(node->init());
    lua->pushObject(node, "Node");
    lua_setglobal(lua.L(), "held");
    EXPECT_TRUE(inPointerTable(lua.L(), "Node", node));
    EXPECT_TRUE(inPointerTable(lua.L(), "Layer", node)) << "one table for the whole hierarchy";

    node->release();
    EXPECT_FALSE(inPointerTable(lua.L(), "Node", node));
}

TEST(LuaPointerTable, NewObjectAtTheSameAddressGetsItsOwnType) {
    Harness h;
    LuaSession lua;
    // The same memory holds two objects in turn: a layer, then a plain node.
    alignas(eng::Layer) unsigned char storage[sizeof(eng::Layer)];
    static_assert(sizeof(eng::Layer) >= sizeof(eng::Node), "the node must fit where the layer was");
    auto* layer = new (storage) eng::Layer();
    ASSERT_TRUE(layer->init());
    lua->pushObject(layer, "Layer");
    lua_setglobal(lua.L(), "before");
    layer->~Layer();

    auto* node = new (storage) eng::Node();
    ASSERT_TRUE(node->init());
    ASSERT_EQ(static_cast<void*>(node), static_cast<void*>(layer));
    lua->pushObject(node, "Node");
    lua_setglobal(lua.L(), "after");
    // A stale entry would hand back the old userdata, still typed Layer.
    EXPECT_EQ(lua.eval("tolua.type(after)"), "Node");
    EXPECT_EQ(lua.eval("rawequal(before, after)"), "false");
    EXPECT_EQ(lua.eval("after:getTag()"), std::to_string(eng::kInvalidTag));
    node->~Node();
    EXPECT_FALSE(inPointerTable(lua.L(), "Node", storage));
}

TEST(LuaPointerTable, ScriptObjectsLeaveItWhenThePoolFreesThem) {
    Harness h;
    LuaSession lua;
    lua.run("dropped = Node:create(); kept = Layer:create(); kept:retain()");
    void* dropped = addressOfGlobal(lua.L(), "dropped");
    void* kept = addressOfGlobal(lua.L(), "kept");
    ASSERT_TRUE(inPointerTable(lua.L(), "Node", dropped));
    ASSERT_TRUE(inPointerTable(lua.L(), "Node", kept));

    h.frames(1);  // Lua did not retain `dropped`: the frame's pool frees it
    EXPECT_FALSE(inPointerTable(lua.L(), "Node", dropped));
    EXPECT_TRUE(inPointerTable(lua.L(), "Node", kept));
    EXPECT_EQ(lua.eval("kept:referenceCount()"), "1");

    lua.run("kept:release(); kept = nil; dropped = nil");
    EXPECT_FALSE(inPointerTable(lua.L(), "Node", kept));
}

// A script that kept an object past its life holds a cleared userdata: every use raises tolua++'s
// error for a missing object and nothing reads the freed memory.
TEST(LuaPointerTable, ObjectsFreedUnderAScriptRaiseInvalidSelf) {
    Harness h;
    LuaSession lua;
    h.run(eng::Scene::create());
    lua.run(
        "scene = Director:getInstance():getRunningScene()\n"
        "held = Node:create()\n"
        "alias = held\n"
        "scene:addChild(held)\n"
        "held:setTag(5)");
    h.frames(1);
    void* address = addressOfGlobal(lua.L(), "held");
    ASSERT_NE(address, nullptr);
    lua.run("held:removeFromParent()");  // the scene held the last reference
    EXPECT_EQ(addressOfGlobal(lua.L(), "held"), nullptr);
    EXPECT_FALSE(inPointerTable(lua.L(), "Node", address));

    const char* const uses[][2] = {
        {"held:getTag()", "invalid 'self' in function 'getTag'"},
        {"alias:setTag(3)", "invalid 'self' in function 'setTag'"},
        {"held:removeFromParent()", "invalid 'self' in function 'removeFromParent'"},
        {"held:retain()", "invalid 'self' in function 'retain'"},
    };
    for (const auto& use : uses) {
        lua.run(std::string("ok, message = pcall(function() ") + use[0] + " end)");
        EXPECT_EQ(lua.eval("ok"), "false") << use[0];
        EXPECT_NE(lua.eval("message").find(use[1]), std::string::npos) << lua.eval("message");
    }
    // A cleared object handed on is no object at all, as nil would be.
    lua.run("scene:addChild(held)");
    EXPECT_EQ(lua.eval("scene:getChildrenCount()"), "0");
    EXPECT_EQ(lua.eval("tolua.type(held)"), "Node");

    lua.run("held = nil; alias = nil; collectgarbage('collect')");
    lua.run("fresh = Node:create()");  // the collector of a cleared userdata found nothing to free
    EXPECT_EQ(lua.eval("fresh:getTag()"), std::to_string(eng::kInvalidTag));
}

// A module with a class hierarchy of its own (no Ref base in its package).
int openSeparateModule(lua_State* L) {
    tolua_open(L);
    tolua_usertype(L, "SeparateThing");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "SeparateThing", "SeparateThing", "", nullptr);
    tolua_endmodule(L);
    return 0;
}

TEST(LuaPointerTable, ModulesOpenedLaterAreCoveredToo) {
    Harness h;
    LuaSession lua;
    ASSERT_TRUE(lua->openModule("separate", openSeparateModule));
    auto* node = new eng::Node();
    lua->pushObject(node, "SeparateThing");
    lua_setglobal(lua.L(), "thing");
    ASSERT_TRUE(inPointerTable(lua.L(), "SeparateThing", node));
    ASSERT_FALSE(inPointerTable(lua.L(), "Node", node)) << "a table of its own";
    node->release();
    EXPECT_FALSE(inPointerTable(lua.L(), "SeparateThing", node));
    EXPECT_EQ(addressOfGlobal(lua.L(), "thing"), nullptr);
}

TEST(LuaPointerTable, ObjectsOutlivingTheStateAreSafeToDestroy) {
    Harness h;
    auto* node = new eng::Node();
    {
        LuaSession lua;
        lua->pushObject(node, "Node");
        lua_setglobal(lua.L(), "held");
    }
    node->release();  // the state is closed: nothing may touch it now
    EXPECT_EQ(eng::LuaEngine::current(), nullptr);
}

}  // namespace
