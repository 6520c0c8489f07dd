// The project's start-up script answers for the script machines: slots.checkRes() looks for the
// machine's script package marker under the download folder the Java side names, slots.loadSlot()
// says such machines are not part of the core and goes back to the machine list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../scripting/CoreLuaFixture.h"
#include "Jvm.h"
#include "TempDir.h"
#include "lobby/MachinePackage.h"
#include "platform/PlatformAPI.h"
#include "scene/Transition.h"
#include "util/Util.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JvmEnvironment;
using testing_support::TempDir;
using testing_support::jvm::DesktopU;

GameInfo scriptMachine(int id, const std::string& name, int luaVersion) {
    GameInfo info;
    info.gameId = id;
    info.name = name;
    info.displayName = name;
    info.isLua = true;
    info.luaVersion = luaVersion;
    return info;
}

class MainScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        ASSERT_TRUE(m_lua.opened());
        PlatformAPI::resetForTest();
        DesktopU::reset();
        DesktopU::setAnswer("getExtPath", root());
        fs::create_directories(root());
        // The project's script as the launch runs it, without the login scene it opens last.
        m_lua.engine()->addSearchPath(QH_PROJECT_RES_DIR);
        ASSERT_TRUE(m_lua.run("LobbyLoadingScene = nil"));
        ASSERT_TRUE(m_lua.engine()->executeScriptFile(QH_PROJECT_RES_DIR "/scripts/main.lua"));
        ASSERT_EQ(m_lua.eval("type(slots)"), "table");
    }
    void TearDown() override {
        m_lua.run(
            "require('framework.events').off('APP_ENTER_BACKGROUND_EVENT')\n"
            "require('framework.events').off('APP_ENTER_FOREGROUND_EVENT')");
        PlatformAPI::resetForTest();
        DesktopU::reset();
    }

    std::string root() const { return m_dir.path() + "/downloads/"; }
    static void touch(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "1\n";
    }
    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    TempDir m_dir;
    testing_support::CoreHarness m_state;
    testing_support::Harness m_h;
    // The machine list that loadSlot opens asks for the lobby configuration at once.
    testing_support::EndRequests m_endRequests;
    scripting_test::CoreLua m_lua;
};

TEST_F(MainScriptTest, CheckResFindsTheMachinesScriptPackageMarker) {
    dc()->gameMaps = {scriptMachine(21, "gold", 623), scriptMachine(22, "silver", 2),
                      scriptMachine(24, "../gold", 623), scriptMachine(25, "iron", 7)};
    touch(root() + "goldlua/623");
    touch(root() + "silverlua/1");                 // an older package only
    touch(m_dir.path() + "/goldlua/623");          // where "../gold" would lead
    fs::create_directories(root() + "ironlua/7");  // a folder, not the marker
    struct Case {
        int id;
        bool ready;
    };
    for (const Case& c :
         {Case{21, true}, Case{22, false}, Case{24, false}, Case{25, false}, Case{26, false}}) {
        SCOPED_TRACE(c.id);
        dc()->gameSlotsID = c.id;
        dc()->checkGameResFlag = !c.ready;  // the script sets it either way
        ASSERT_TRUE(m_lua.run("slots.checkRes()"));
        EXPECT_EQ(dc()->checkGameResFlag, c.ready);
    }

    // The lobby's road through it.
    EXPECT_TRUE(MachinePackage::checkRes(dc()->gameMaps[0]));
    EXPECT_FALSE(MachinePackage::checkRes(dc()->gameMaps[1]));
    EXPECT_TRUE(m_h.log().contains("checkRes: the scripts found machine 22 not ready"));
}

TEST_F(MainScriptTest, LoadSlotSaysScriptMachinesAreNotPartOfTheCoreAndGoesBackToTheMachineList) {
    m_h.run(eng::Scene::create());
    const GameInfo gold = scriptMachine(21, "gold", 623);

    EXPECT_TRUE(MachinePackage::open(gold));
    EXPECT_TRUE(m_h.log().contains("machine 21: script machines are not part of the core"));
    m_h.frames(1);
    auto* slide = dynamic_cast<eng::Transition*>(m_h.runningScene());
    ASSERT_NE(slide, nullptr) << m_h.sceneTree();
    EXPECT_EQ(slide->getKind(), eng::Transition::Kind::SlideFromLeft);
    m_h.frames(12);
    EXPECT_EQ(m_h.runningScene()->getTag(), Util::kReloginSceneTag);
}

}  // namespace
