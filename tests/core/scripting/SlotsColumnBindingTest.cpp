// The reel as script machines use it: made from the parsers' map and a bound strip, stopped from
// JSON text, with a listener that gets both notices and is let go of when replaced or when the reel
// goes.
#include <string>

#include "CoreLuaFixture.h"
#include "base/Value.h"
#include "classic_slots/reels/SlotsColumn.h"
#include "classic_slots/reels/SlotsItem.h"
#include "scene/Scene.h"

using namespace scripting_test;

namespace {

// Exercises one reel through its Lua binding, with set-up building it in a running scene and each
// test rolling and stopping it. The reel, the table heard and the counter frame are Lua globals
// because later chunks and evals use them. The listener adds one entry for each notice, made of
// its name, the column index and the current frame, so a single string shows order, count and
// timing. Tests that depend on timing must advance through the fixture's frames method, as calling
// m_h.frames directly would leave the counter behind.
class SlotsColumnBindingTest : public CoreLuaTest {
protected:
    void SetUp() override {
        CoreLuaTest::SetUp();
        m_h.run(eng::Scene::create());
        ASSERT_TRUE(m_lua.run(
            "local map = createCTypeForLua:makeMap1('{\"root\":[{\"key\":1,\"value\":\"w_1.png\"},"
            "{\"key\":2,\"value\":\"w_2.png\"},{\"key\":3,\"value\":\"w_3.png\",\"priority\":1}]}')\n"
            "local strip = vector_int_:new_local()\n"
            "strip:push_back(2)\n"
            "strip:push_back(1)\n"
            "reel = SlotsColumn:create(Size(180, 462), 3, map, strip, 'w_bg.png')\n"
            "reel:setColumnIndex(3)\n"
            "reel:setPosition(142, 360)\n"
            "Director:getInstance():getRunningScene():addChild(reel)\n"
            "heard = {}\n"
            "reel:setListener(function(e) heard[#heard + 1] = e.name .. ':' .. e.idx .. '@' .. frame end)\n"
            "frame = 0"));
    }

    // Runs n frames, telling the script the frame number.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The number is set before the frame runs, so a notice sent during that frame carries
            // its own number: with 10 frames done, the next notices read 11.
            ASSERT_TRUE(m_lua.run("frame = " + std::to_string(m_h.frameCount() + 1)));
            m_h.frames(1);
        }
    }
};

// Rolls for 10 frames, asks for a stop, and checks that the first notice comes inside the stop
// call and the second only after the reel has landed.
TEST_F(SlotsColumnBindingTest, AScriptReelStopsFromJsonAndTellsItsListener) {
    ASSERT_TRUE(m_lua.run("reel:start()"));
    frames(10);
    ASSERT_TRUE(m_lua.run("reel:stopForLua('{\"root\":[1,2,3]}', 0)"));
    // No frame has run since the stop call, so the notice carries frame 10; the 3 is the column
    // index given in set-up.
    EXPECT_EQ(m_lua.eval("table.concat(heard, ',')"), "onWheelWillStop:3@10");
    EXPECT_EQ(m_lua.eval("reel:isStoped()"), "false");
    frames(27);  // lands in frame 28, tells 0.2 s later
    // 37 frames have run by now: the reel has landed, but its second notice is still three frames
    // off.
    EXPECT_EQ(m_lua.eval("#heard"), "1");
    frames(12);
    // Landing in frame 28 plus 0.2 s, which is 12 frames, gives 40.
    EXPECT_EQ(m_lua.eval("table.concat(heard, ',')"), "onWheelWillStop:3@10,onWheelStoped:3@40");
    EXPECT_EQ(m_lua.eval("reel:isStoped()"), "true");
    // Three rows share a height of 462, so a row is 154 high; row 0 lies one row above the reel's
    // own y of 360, and 360 + 154 = 514.
    EXPECT_EQ(m_lua.eval("reel:getItemPosition(0).y"), "514");
    EXPECT_EQ(m_lua.eval("tolua.type(reel)"), "SlotsColumn");

    SlotsColumn* reel = m_h.find<SlotsColumn>();
    ASSERT_NE(reel, nullptr);
    // Row 2 shows the third number of the result. Symbol 3 is in the map but not on the strip, so
    // a result may name symbols that never roll past.
    EXPECT_EQ(reel->getItemAtRow(2)->getSymbol()->getResourceName(), "w_3.png");
    EXPECT_EQ(reel->getItemAtRow(2)->getZOrder(), 106);
    // Seven whole rows of 154, so the reel rests exactly on a row boundary.
    EXPECT_EQ(reel->getContentOffset().y, -1078);

    // The other script forms: a delayed start, a reset, tints and the list of reels.
    ASSERT_TRUE(
        m_lua.run("reel:resetForLua('{\"root\":[2,2,2]}', true)\n"
                  "reel:setItemColor(Color3B(255, 0, 0), 1)\n"
                  "reel:showAnimAtIndex(CallFunc:create(nil), 1)\n"
                  "reels = vector_SlotsColumn__:new_local()\n"
                  "reels:push_back(reel)\n"
                  "listed = reels:size() .. ' ' .. reels[0]:getColumnIndex()\n"
                  "reel:start(0.5)"));
    // Row 0 held symbol 1 after the stop; the reset put symbol 2 there without a roll.
    EXPECT_EQ(reel->getItemAtRow(0)->getSymbol()->getResourceName(), "w_2.png");
    // One reel in the list, and the element read back answers with the same column index, 3.
    EXPECT_EQ(m_lua.eval("listed"), "1 3");
    // The delay of 0.5 s is 30 frames: after 29 the reel still stands, and the next frame starts
    // it.
    frames(29);
    EXPECT_EQ(m_lua.eval("reel:isRolling()"), "false");
    frames(1);
    EXPECT_EQ(m_lua.eval("reel:isRolling()"), "true");
}

TEST_F(SlotsColumnBindingTest, ACallbackObjectTakesTheNoticeFromTheListener) {
    SlotsColumn* reel = m_h.find<SlotsColumn>();
    ASSERT_NE(reel, nullptr);
    int told = 0;
    // The callback counts into a local by reference, so it must not run after this test's body has
    // returned. The Integer is the object handed to it, which it ignores.
    reel->setStopedCallBack(
        eng::CallFuncWithObject::create([&told](eng::Ref*) { ++told; }, eng::Integer::create(3)));
    ASSERT_TRUE(m_lua.run("reel:start()"));
    frames(5);
    ASSERT_TRUE(m_lua.run("reel:stopForLua('{\"root\":[1,2,3]}', 0)"));
    // The second notice came 30 frames after the stop call in the test above, so 60 frames would
    // also show a repeated one.
    frames(60);
    EXPECT_EQ(told, 1);
    // The listener still hears that the reel will stop; only the stopped notice went to the
    // callback object.
    EXPECT_EQ(m_lua.eval("table.concat(heard, ',')"), "onWheelWillStop:3@5");
}

TEST_F(SlotsColumnBindingTest, ListenersAreLetGoWhenReplacedAndWithTheReel) {
    // The table gone holds its values weakly, so it can watch the functions without keeping them
    // alive. Once both locals are nil, only a reference held by the reel can save a function from
    // the collector.
    ASSERT_TRUE(
        m_lua.run("gone = setmetatable({}, {__mode = 'v'})\n"
                  "local first = function() end\n"
                  "local second = function() end\n"
                  "gone.first, gone.second = first, second\n"
                  "reel:setListener(first)\n"
                  "reel:setListener(second)\n"
                  "first, second = nil, nil\n"
                  "collectgarbage('collect')"));
    EXPECT_EQ(m_lua.eval("gone.first"), "nil");
    EXPECT_NE(m_lua.eval("gone.second"), "nil");
    // Clean-up twice over, then the reel goes with its last listener.
    ASSERT_TRUE(m_lua.run("reel:cleanup()\nreel:cleanup()\nreel:removeFromParent()\nreel = nil"));
    // A frame runs between the removal and the collection, so the engine can finish with the
    // removed node first.
    frames(1);
    ASSERT_TRUE(m_lua.run("collectgarbage('collect')"));
    EXPECT_EQ(m_lua.eval("gone.second"), "nil");
    EXPECT_EQ(m_h.find<SlotsColumn>(), nullptr);
}

TEST_F(SlotsColumnBindingTest, WrongArgumentsAreLuaErrors) {
    EXPECT_NE(m_lua.errorOf("reel:stopForLua({}, 0)").find("stopForLua"), std::string::npos);
    EXPECT_NE(m_lua.errorOf("SlotsColumn:create(Size(1, 1), 'x')").find("create"), std::string::npos);
    // Bad JSON is still a string, so it passes the binding's type check and the call returns
    // without an error.
    EXPECT_EQ(m_lua.errorOf("reel:stopForLua('not json', 0)"), "<no error>");
    // With zero rows, no symbols and an empty strip, create returns nil to the script and raises
    // nothing.
    EXPECT_EQ(m_lua.eval("SlotsColumn:create(Size(180, 462), 0, createCTypeForLua:makeMap1(''), "
                         "vector_int_:new_local(), nil)"),
              "nil");
}

}  // namespace
