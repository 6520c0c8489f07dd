// The theme-folder paths as scripts ask for them, and tolua++'s error for a wrong argument.
#include <string>

#include "CoreLuaFixture.h"
#include "platform/PlatformAPI.h"

using namespace scripting_test;

namespace {

using ResUtilBindingTest = CoreLuaTest;

TEST_F(ResUtilBindingTest, GivesTheDownloadRootFollowedByTheName) {
    const std::string root = PlatformAPI::getExtpath();
    EXPECT_EQ(m_lua.eval("ResUtil:getResPath('africa/africa_paytable_1.png')"),
              root + "africa/africa_paytable_1.png");
    EXPECT_EQ(m_lua.eval("ResUtil:getResPath('')"), root);
    EXPECT_EQ(m_lua.eval("ResUtil:getResPath('x') == PlatformAPI:getExtpath() .. 'x'"), "true");
    const std::string error = m_lua.errorOf("ResUtil:getResPath({})");
    EXPECT_NE(error.find("error in function 'getResPath'."), std::string::npos) << error;
}

}  // namespace
