// The lobby's factory as the scripts see it: a scene under the re-login tag holding one lobby.
#include <tolua++.h>

#include "CoreLuaFixture.h"
#include "lobby/LobbyScene.h"
#include "scene/Scene.h"
#include "util/Util.h"

using namespace scripting_test;

namespace {

using LobbySceneBindingTest = CoreLuaTest;

TEST_F(LobbySceneBindingTest, SceneAnswersALobbyUnderTheReloginTag) {
    ASSERT_TRUE(
        m_lua.run("lobby = LobbyScene:scene()\n"
                  "tag = lobby:getTag()\n"
                  "children = lobby:getChildrenCount()"));
    // The script reads the tag as 8888, and the C++ check below ties the same tag to
    // Util::kReloginSceneTag.
    EXPECT_EQ(m_lua.eval("tag"), "8888");
    EXPECT_EQ(m_lua.eval("children"), "1");
    EXPECT_EQ(m_lua.eval("tolua.type(lobby)"), "Scene");

    // Takes the C++ pointer out of the Lua global; the pop leaves the stack as it was, and the
    // global goes on naming the scene until it is cleared at the end.
    lua_getglobal(m_lua.L(), "lobby");
    auto* scene = static_cast<eng::Scene*>(tolua_tousertype(m_lua.L(), -1, nullptr));
    lua_pop(m_lua.L(), 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LobbyScene*>(scene->getChildren()[0]), nullptr);
    EXPECT_EQ(scene->getTag(), Util::kReloginSceneTag);
    ASSERT_TRUE(m_lua.run("lobby = nil"));
}

}  // namespace
