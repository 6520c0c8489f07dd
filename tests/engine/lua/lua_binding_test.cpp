// The engine's own binding, driven from scripts as the project's scripts do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "LuaTestSupport.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "services/Notifier.h"
#include "ui/PushButton.h"

using lua_tests::LuaSession;
using testing_support::Harness;

namespace {

TEST(LuaBinding, ScriptBuildsIntoTheRunningScene) {
    Harness h;
    LuaSession lua;
    eng::Scene* first = eng::Scene::create();
    // The scene must be running before the script starts, since the script reaches it through
    // getRunningScene().
    h.run(first);
    // The node is found again by tag 7. The layer goes in with z-order 2 and tag 9, which the
    // native checks below read back.
    lua.run(
        "local director = Director:getInstance()\n"
        "local scene = director:getRunningScene()\n"
        "local node = Node:create()\n"
        "node:setTag(7)\n"
        "node:setPosition(10, 20.5)\n"
        "node:setVisible(false)\n"
        "scene:addChild(node)\n"
        "scene:addChild(Layer:create(), 2, 9)\n"
        "local found = scene:getChildByTag(7)\n"
        "local p = found:getPosition()\n"
        "seen = string.format('%d %g %g %s %d', found:getTag(), p.x, p.y, tostring(found:isVisible()),\n"
        "                     scene:getChildrenCount())\n"
        "parentIsScene = rawequal(found:getParent(), scene)\n"
        "local size = director:getWinSize()\n"
        "win = size.width .. 'x' .. size.height");
    EXPECT_EQ(lua.eval("seen"), "7 10 20.5 false 2");
    // rawequal ignores metamethods, so this holds only if both calls give the script the very same
    // userdata for the scene.
    EXPECT_EQ(lua.eval("parentIsScene"), "true");
    EXPECT_EQ(lua.eval("win"), "960x640");

    h.frames(1);  // the tree keeps what the script added
    eng::Node* node = first->getChildByTag(7);
    ASSERT_NE(node, nullptr);
    // 20.5 has an exact float value, so the trip through Lua's double can be compared without a
    // tolerance.
    EXPECT_EQ(node->getPosition(), eng::Vec2(10, 20.5f));
    EXPECT_FALSE(node->isVisible());
    eng::Node* layer = first->getChildByTag(9);
    // The cast shows that Layer:create() made a real Layer and not just a Node.
    ASSERT_NE(dynamic_cast<eng::Layer*>(layer), nullptr);
    EXPECT_EQ(layer->getZOrder(), 2);

    lua.run("Director:getInstance():getRunningScene():getChildByTag(7):removeFromParent()");
    EXPECT_EQ(first->getChildByTag(7), nullptr);

    lua.run("local next = Scene:create(); next:setTag(42); Director:getInstance():replaceScene(next)");
    // A frame runs between replaceScene and the check, unlike with runWithScene in the next test,
    // whose scene is looked at straight away.
    h.frames(1);
    ASSERT_NE(h.runningScene(), nullptr);
    EXPECT_EQ(h.runningScene()->getTag(), 42);
}

TEST(LuaBinding, ScriptRunsTheFirstScene) {
    Harness h;
    LuaSession lua;
    // The harness is given no scene here: the script itself has to start the first one.
    lua.run("local s = Scene:create(); s:setTag(5); Director:getInstance():runWithScene(s)");
    ASSERT_NE(h.runningScene(), nullptr);
    EXPECT_EQ(h.runningScene()->getTag(), 5);
    EXPECT_TRUE(h.runningScene()->isRunning());
}

TEST(LuaBinding, ScriptPostsAndObservesNotifications) {
    Harness h;
    LuaSession lua;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    // The first observer belongs to the scene and the other two to nil, which matters for the
    // removal further down. The failing one is registered in the middle, so "second" is heard only
    // if the round goes on after an error.
    lua.run(
        "received = {}\n"
        "local notifier = Notifier:getInstance()\n"
        "local scene = Director:getInstance():getRunningScene()\n"
        "notifier:addObserver(scene, 'coins_changed', function(object)\n"
        "  received[#received + 1] = object and tolua.type(object) or 'nil'\n"
        "end)\n"
        "notifier:addObserver(nil, 'coins_changed', function() error('observer failed') end)\n"
        "notifier:addObserver(nil, 'coins_changed', function() received[#received + 1] = 'second' end)");
    EXPECT_EQ(eng::Notifier::getInstance()->observerCount("coins_changed"), 3u);

    eng::Notifier::getInstance()->postNotification("coins_changed", scene);
    // Posted without an object, so the first observer gets nil and records the word 'nil'.
    eng::Notifier::getInstance()->postNotification("coins_changed");
    // The failing observer is logged and does not stop the others.
    EXPECT_EQ(lua.eval("table.concat(received, ',')"), "Scene,second,nil,second");
    // The failing observer stays registered after its error: it raises once for each of the two
    // posts.
    EXPECT_EQ(h.log().count("observer failed"), 2u);

    // A script posts; a native observer and the script's own both hear it.
    std::vector<eng::Ref*> native;
    // The lambda holds the local vector by reference, so "from_script" must not be posted once
    // this test's locals are gone.
    eng::Notifier::getInstance()->addObserver(
        nullptr, "native", [&](eng::Ref* object) { native.push_back(object); }, "from_script");
    lua.run(
        "Notifier:getInstance():addObserver(nil, 'from_script', function(o) heard = tolua.type(o) end)\n"
        "Notifier:getInstance():postNotification('from_script', Director:getInstance():getRunningScene())");
    ASSERT_EQ(native.size(), 1u);
    EXPECT_EQ(native[0], scene);
    EXPECT_EQ(lua.eval("heard"), "Scene");

    // Removal goes by owner and name. The scene's call takes one observer and the nil call takes
    // both of the others, 3 - 1 - 2 = 0. received is emptied so that earlier entries cannot hide a
    // late call.
    lua.run(
        "Notifier:getInstance():removeObserver(Director:getInstance():getRunningScene(), 'coins_changed')\n"
        "Notifier:getInstance():removeObserver(nil, 'coins_changed')\n"
        "received = {}");
    eng::Notifier::getInstance()->postNotification("coins_changed", scene);
    EXPECT_EQ(lua.eval("#received"), "0");
    EXPECT_EQ(eng::Notifier::getInstance()->observerCount("coins_changed"), 0u);
}

TEST(LuaBinding, LogWritesTheTextAsItIs) {
    Harness h;
    LuaSession lua;
    // Used as a format string, this text would make %s, %d and %n look for arguments that were
    // never passed.
    lua.run("eng.log('100% of %s, %d and %n stay as written')");
    EXPECT_TRUE(h.log().contains("100% of %s, %d and %n stay as written"));
}

TEST(LuaBinding, IntArgumentsSaturate) {
    Harness h;
    LuaSession lua;
    // Lua numbers are doubles, while a tag is an int. 3e9 is above 2147483647 and stops there,
    // -3e9 stops at the lower end, and -7.5 loses its fraction towards zero. NaN and minus
    // infinity both become 0, so infinity does not saturate.
    const char* const cases[][2] = {
        {"3e9", "2147483647"}, {"-3e9", "-2147483648"}, {"-7.5", "-7"}, {"0/0", "0"}, {"-1/0", "0"},
    };
    // No parent holds this node. It lasts through the loop because no frame runs here, and it is
    // at a frame that the pool would free it.
    lua.run("node = Node:create()");
    for (const auto& c : cases) {
        lua.run(std::string("node:setTag(") + c[0] + ")");
        EXPECT_EQ(lua.eval("node:getTag()"), c[1]) << c[0];
    }
}

TEST(LuaBinding, ControlHandlersCallActionsAndLabelsFromScripts) {
    Harness h;
    LuaSession lua;
    eng::Scene* scene = eng::Scene::create();
    h.run(scene);
    // The handler adds '?' if the sender is not the very button the script holds. fn is local to
    // its do block and otherwise known only to the weak table, so once the block ends the call
    // action alone keeps it alive. The two call actions without a function must be accepted and
    // must finish as well.
    lua.run(
        "events = {}\n"
        "local scene = Director:getInstance():getRunningScene()\n"
        "button = PushButton:create()\n"
        "local size = button:getPreferredSize()\n"
        "size.width = 100; size.height = 40\n"
        "button:setPreferredSize(size)\n"
        "button:setPosition(200, 200)\n"
        "scene:addChild(button)\n"
        "button:addEventHandler(function(sender, event)\n"
        "  events[#events + 1] = event .. (rawequal(sender, button) and '' or '?')\n"
        "end, 1 + 32)\n"
        "weak = setmetatable({}, {__mode = 'v'})\n"
        "do local fn = function() called = (called or 0) + 1 end; weak.call = fn\n"
        "  scene:runAction(CallFunc:create(fn)) end\n"
        "scene:runAction(CallFunc:create(nil))\n"
        "scene:runAction(CallFunc:create())\n"
        "label = TextLabel:create('SPIN', 'Arial', 20)\n"
        "label:setString('STOP')\n"
        "scene:addChild(label)");
    EXPECT_EQ(lua.eval("label:getString() .. ' ' .. label:getFontSize()"), "STOP 20");
    eng::Node* button = h.find<eng::PushButton>();
    ASSERT_NE(button, nullptr);
    // The preferred size set by the script has become the content size, so a touch at the button's
    // position of (200, 200) hits it.
    EXPECT_EQ(button->getContentSize(), eng::Size(100, 40));
    h.touchDown(eng::Vec2(200, 200));
    h.touchUp(eng::Vec2(200, 200));
    // The handler was added for 1 + 32, and one touch down and up reports the two events one after
    // the other, as separate calls.
    EXPECT_EQ(lua.eval("table.concat(events, ',')"), "1,32");
    h.frames(1);
    EXPECT_EQ(lua.eval("called"), "1") << "a call action runs its function when reached";
    // Weak entries vanish only when a collection runs, so it is forced here, after the frame that
    // finished the action.
    lua.run("collectgarbage(); collectgarbage()");
    EXPECT_EQ(lua.eval("weak.call == nil"), "true") << "the finished call action let its function go";

    // A new handler replaces the old; removed, nothing is called; disabled, nothing either.
    lua.run("button:addEventHandler(function(sender, event) events[#events + 1] = 'new' .. event end, 32)");
    h.tap(button);
    // Replacement works per event: the new handler took over 32 only, so the tap still brings 1
    // from the old handler, followed by new32.
    EXPECT_EQ(lua.eval("table.concat(events, ',')"), "1,32,1,new32");
    // Both events are removed in one call, the old handler's 1 and the new handler's 32, so the
    // next tap adds nothing to the list.
    lua.run("button:removeEventHandlers(1 + 32)");
    h.tap(button);
    lua.run("button:setEnabled(false); enabled = button:isEnabled()");
    EXPECT_EQ(lua.eval("table.concat(events, ',')"), "1,32,1,new32");
    EXPECT_EQ(lua.eval("enabled"), "false");
    lua.run("n = Director:getInstance():getRunningScene():getNumberOfRunningActions()");
    // The call actions without a function have finished too; one left waiting would still be
    // counted.
    EXPECT_EQ(lua.eval("n"), "0");
}

TEST(LuaBinding, WrongArgumentsRaiseToluaErrorsNotCrashes) {
    Harness h;
    LuaSession lua;
    struct Case {
        const char* code;
        const char* message;
    };
    // Each snippet is paired with the function its error must name. The cases cover a wrong type,
    // a missing argument and a base object where a derived one is needed, such as a plain Node
    // given to replaceScene. CallFunc:create(5) raises although nil is accepted there.
    const Case cases[] = {
        {"Node:create():setTag('seven')", "error in function 'setTag'"},
        {"Node:create():addChild(5)", "error in function 'addChild'"},
        {"Notifier:getInstance():addObserver(nil, 'x', 5)", "error in function 'addObserver'"},
        {"Notifier:getInstance():addObserver(nil, 'x')", "error in function 'addObserver'"},
        {"Director:getInstance():replaceScene(Node:create())", "error in function 'replaceScene'"},
        {"eng.log()", "error in function 'log'"},
        {"CallFunc:create(5)", "error in function 'create'"},
        {"PushButton:create():addEventHandler(32)", "error in function 'addEventHandler'"},
        {"Node:create():runAction(Node:create())", "error in function 'runAction'"},
    };
    for (const Case& c : cases) {
        // The false result shows that the error came back through the protected call instead of
        // ending the process.
        EXPECT_FALSE(lua->executeString(c.code)) << c.code;
        EXPECT_TRUE(h.log().contains(c.message)) << c.code;
    }
    // Both bad addObserver calls must raise before anything is registered; an entry left behind
    // would have no function to call.
    EXPECT_EQ(eng::Notifier::getInstance()->observerCount("x"), 0u);
    // A correct call still works in the same state after the errors.
    lua.run("ok = Node:create():getTag()");
    EXPECT_EQ(lua.eval("ok"), std::to_string(eng::kInvalidTag));
}

}  // namespace
