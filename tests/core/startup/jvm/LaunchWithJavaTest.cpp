// The launch against the real Java side: the interstitial provider is asked for after the start-up
// script ran, and the scripts reach the Java gateway through the module.
#include <string>
#include <vector>

#include "../StartupFixture.h"
#include "Jvm.h"
#include "platform/PlatformAPI.h"

using namespace startup_test;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;

namespace {

class LaunchWithJavaTest : public LaunchFixture {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        PlatformAPI::resetForTest();
        DesktopU::reset();
    }
    void TearDown() override { PlatformAPI::resetForTest(); }
};

TEST_F(LaunchWithJavaTest, TheAdvertProviderIsInitialisedAfterTheScript) {
    DesktopU::setAnswer("getExtPath", m_res.path() + "/external/");
    m_res.write("app/scripts/main.lua",
                "PlatformAPI:showAppLovin()\n"
                "extpath = PlatformAPI:getExtpath()\n");

    launchFrom(m_res.file("app"));

    EXPECT_EQ(luaGlobal("extpath"), m_res.path() + "/external/");
    EXPECT_EQ(DesktopU::calls(),
              (std::vector<std::string>{"showAppLovin()", "getExtPath()", "initAppLovin()"}));
}

TEST_F(LaunchWithJavaTest, WithoutAScriptTheProviderIsStillInitialised) {
    launchFrom(m_res.file("nothing here"));

    EXPECT_TRUE(m_h.log().contains("[LUA ERROR] cannot read the script file"));
    EXPECT_EQ(DesktopU::callsOf("initAppLovin"), std::vector<std::string>{"initAppLovin()"});
}

}  // namespace
