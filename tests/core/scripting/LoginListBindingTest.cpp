// The login and machine-list screens as scripts see them: their factories, and each screen seen as
// the request listener it also is.
#include <lua.hpp>

#include <string>

#include "CoreLuaFixture.h"
#include "lobby/DownloadIconScene.h"
#include "lobby/LobbyLoadingScene.h"
#include "util/Util.h"

using namespace scripting_test;

namespace {

using LoginListBindingTest = CoreLuaTest;

TEST_F(LoginListBindingTest, BothFactoriesAnswerScenesUnderTheReloginTag) {
    for (const char* screen : {"LobbyLoadingScene", "DownloadIconScene"}) {
        SCOPED_TRACE(screen);
        const std::string made = std::string(screen) + ":scene()";
        EXPECT_EQ(m_lua.eval("tolua.type(" + made + ")"), "Scene");
        EXPECT_EQ(m_lua.eval(made + ":getTag()"), std::to_string(Util::kReloginSceneTag));
    }
}

// With two bases the listener part of a screen sits at another address than the screen: the field
// must hand over exactly that part, or a script passing it on would hand over the wrong object.
TEST_F(LoginListBindingTest, TheListenerFieldIsTheScreenSeenAsItsSecondBase) {
    LobbyLoadingScene* login = LobbyLoadingScene::create();
    DownloadIconScene* list = DownloadIconScene::create();
    ASSERT_NE(login, nullptr);
    ASSERT_NE(list, nullptr);
    struct Case {
        const char* type;
        eng::Ref* screen;
        ZQHTTPRequestDelegate* listener;
    };
    for (const Case& c : {Case{"LobbyLoadingScene", login, login}, Case{"DownloadIconScene", list, list}}) {
        SCOPED_TRACE(c.type);
        lua_State* L = m_lua.L();
        m_lua.engine()->pushObject(c.screen, c.type);
        lua_setglobal(L, "screen");
        EXPECT_EQ(m_lua.eval("tolua.type(screen.__ZQHTTPRequestDelegate__)"), "ZQHTTPRequestDelegate");
        ASSERT_TRUE(m_lua.run("listener = screen.__ZQHTTPRequestDelegate__"));
        lua_getglobal(L, "listener");
        ASSERT_TRUE(lua_isuserdata(L, -1));
        EXPECT_EQ(*static_cast<void**>(lua_touserdata(L, -1)), static_cast<void*>(c.listener));
        EXPECT_NE(static_cast<void*>(c.listener), static_cast<void*>(c.screen));
        lua_pop(L, 1);
        ASSERT_TRUE(m_lua.run("screen = nil; listener = nil"));
    }
}

}  // namespace
