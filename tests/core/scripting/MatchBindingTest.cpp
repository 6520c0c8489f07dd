// The tournament and quick-match parts as scripts make them: each factory, the panels' root
// positions, the winner strip's two listener fields, and tolua++'s errors for wrong arguments.
#include <string>

#include "CoreLuaFixture.h"
#include "match/MatchLayer.h"
#include "match/MatchMgr.h"
#include "match/PromptBox.h"
#include "match/SunmPromptBox.h"
#include "match/TBXQuickMatchLayer.h"
#include "scene/Scene.h"

using namespace scripting_test;

namespace {

// Puts a scene on the director after the module is open, because the scripts below add their parts
// to Director's running scene.
class MatchBindingTest : public CoreLuaTest {
protected:
    void SetUp() override {
        CoreLuaTest::SetUp();
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
    }
    eng::Scene* m_scene = nullptr;
};

// The parts get different numbers (panel 7, strip 9, watcher 11), so an id that reached the wrong
// part would show. Positions are built by point(): point(-235, 320) formats a one-entry JSON list
// with width -235 and height 320, and [0] takes its first vector.
TEST_F(MatchBindingTest, AScriptMakesAndPlacesEachPart) {
    ASSERT_TRUE(
        m_lua.run("local function point(x, y)\n"
                  "  return createCTypeForLua:makeVector3("
                  "string.format('{\"root\":[{\"width\":%d,\"height\":%d}]}', x, y))[0]\n"
                  "end\n"
                  "local scene = Director:getInstance():getRunningScene()\n"
                  "panel = MatchLayer:create(7)\n"
                  "panel:setRootPosition(point(-235, 320))\n"
                  "scene:addChild(panel)\n"
                  "quick = TBXQuickMatchLayer:create()\n"
                  "quick:setRootPosition(point(-100, 300))\n"
                  "scene:addChild(quick)\n"
                  "scene:addChild(PromptBox:create(9))\n"
                  "local info = createCTypeForLua:createGameInfo()\n"
                  "info.gameId = 11\n"
                  "scene:addChild(MatchMgr:create(info))\n"
                  "winners = SunmPromptBox:create(sunmarsh_match)\n"
                  "scene:addChild(winners)\n"
                  "kinds = tbx_match .. sunmarsh_match"));
    // The two constants joined as text: tbx_match is 0 and sunmarsh_match is 1, which gives "01".
    EXPECT_EQ(m_lua.eval("kinds"), "01");
    // Found by its C++ type among the nodes the script added, not through the Lua global, so this
    // also shows that the script's object is a real MatchLayer.
    MatchLayer* panel = m_h.find<MatchLayer>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getGameId(), 7);
    EXPECT_EQ(panel->getRootPosition(), eng::Vec2(-235, 320));
    TBXQuickMatchLayer* quick = m_h.find<TBXQuickMatchLayer>();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->getRootPosition(), eng::Vec2(-100, 300));
    ASSERT_NE(m_h.find<PromptBox>(), nullptr);
    EXPECT_EQ(m_h.find<PromptBox>()->getGameId(), 9);
    ASSERT_NE(m_h.find<MatchMgr>(), nullptr);
    // The script sets gameId on the info before handing it to MatchMgr:create, and the watcher has
    // to report that same 11.
    EXPECT_EQ(m_h.find<MatchMgr>()->getGameInfo().gameId, 11);
    auto* winners = m_h.find<Sunmarsh::SunmPromptBox>();
    ASSERT_NE(winners, nullptr);
    EXPECT_EQ(winners->getMatchType(), sunmarsh_match);

    // The listener bases, as the object itself seen through each base.
    EXPECT_EQ(m_lua.eval("tolua.type(winners.__SunmPromptBoxMarqueeDelegate__)"),
              "SunmPromptBoxMarqueeDelegate");
    EXPECT_EQ(m_lua.eval("tolua.type(winners.__ZQHTTPRequestDelegate__)"), "ZQHTTPRequestDelegate");
}

// The rows reach the real panel, strip and watcher through their engine base: a script's calls of
// the base land on the object itself, which holds its whole layout.
TEST_F(MatchBindingTest, AScriptsPartsAreTheRealOnesThroughTheirEngineBase) {
    // Unlike the test above, this one uses setPosition and addChild's order argument, which belong
    // to the engine base. The counts are taken inside the script; tostring() is needed there
    // because Lua cannot join a boolean to text.
    ASSERT_TRUE(m_lua.run("local scene = Director:getInstance():getRunningScene()\n"
                          "panel = MatchLayer:create(7)\n"
                          "panel:setPosition(-235, 320)\n"
                          "scene:addChild(panel, 10)\n"
                          "strip = PromptBox:create(7)\n"
                          "scene:addChild(strip)\n"
                          "local info = createCTypeForLua:createGameInfo()\n"
                          "info.gameId = 7\n"
                          "watcher = MatchMgr:create(info)\n"
                          "scene:addChild(watcher)\n"
                          "counts = panel:getChildrenCount() .. ' ' .. strip:getChildrenCount() .. ' ' .. "
                          "tostring(watcher:isVisible())"));
    MatchLayer* panel = m_h.find<MatchLayer>();
    PromptBox* strip = m_h.find<PromptBox>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(-235, 320));
    EXPECT_EQ(panel->getZOrder(), 10);
    // Compares what the script counted with the children seen from C++, in the form "panel strip
    // visible". The last word is false because the watcher is not a visible node.
    EXPECT_EQ(m_lua.eval("counts"), std::to_string(panel->getChildren().size()) + " " +
                                        std::to_string(strip->getChildren().size()) + " false");
    // More than ten children shows that the panel built its layout; an empty node would pass the
    // count comparison above as "0".
    EXPECT_GT(panel->getChildren().size(), 10u) << "the panel's own layout";
    EXPECT_NE(panel->getShowButton(), nullptr);
    EXPECT_NE(strip->getTextRow(), nullptr);
}

// Each body runs under pcall, so a raised error comes back as text and the next case can still
// run. The message has to name the function that refused the argument.
TEST_F(MatchBindingTest, AWrongArgumentRaisesTolusError) {
    struct Case {
        const char* body;
        const char* message;
    };
    // The texts are words such as 'seven' because Lua takes a numeric text like '7' for a number,
    // and that would raise nothing.
    const Case cases[] = {
        {"MatchLayer:create('seven')", "error in function 'create'."},
        {"MatchLayer:create(7):setRootPosition(7)", "error in function 'setRootPosition'."},
        {"PromptBox:create({})", "error in function 'create'."},
        {"MatchMgr:create(7)", "error in function 'create'."},
        {"TBXQuickMatchLayer:create():setRootPosition('left')", "error in function 'setRootPosition'."},
        {"SunmPromptBox:create('tbx')", "error in function 'create'."},
    };
    for (const Case& c : cases) {
        // On a mismatch the failure shows both the script body and the message it really gave,
        // which tells the cases apart.
        const std::string error = m_lua.errorOf(c.body);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.body << "\n" << error;
    }
    // The second case does make a panel before its setter fails, but never adds it to the scene,
    // so the search finds none.
    EXPECT_EQ(m_h.find<MatchLayer>(), nullptr);
}

}  // namespace
