// The project's start-up script answers for the script machines: slots.checkRes() looks for the
// machine's script package marker under the download folder the Java side names, slots.loadSlot()
// opens the machine through the chunk the lobby loaded for it, or goes back to the machine list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../scripting/CoreLuaFixture.h"
#include "Jvm.h"
#include "TempDir.h"
#include "LoopbackServer.h"
#include "classic_slots/reels/SlotsColumn.h"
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

// slots.loadSlot() opens the machine through the chunk the lobby loaded for it: the demo's Gold
// opens its scene and asks its server for its history; a machine without such a chunk, or one whose
// open raises, gets one line and the machine list.
TEST_F(MainScriptTest, LoadSlotOpensTheMachinesOwnChunkOrGoesBackToTheMachineList) {
    testnet::LoopbackServer server(testnet::Scheme::Http);
    server.on("GET", "/games/gold/app/gold.gethistory",
              [](const testnet::Request&) { return testnet::Response::json(R"({"status":"failed"})"); });
    m_h.run(eng::Scene::create());
    dc()->playerId = "100001";
    dc()->token = "tok1";
    GameInfo gold = scriptMachine(101, "gold", 623);
    gold.gameUrl = server.url("/games/gold");
    const std::vector<GameInfo> machines = {gold, scriptMachine(21, "iron", 2), scriptMachine(22, "lead", 2)};
    dc()->gameMaps = machines;
    // The lobby loads each machine's code into the scripts before it opens it.
    ASSERT_TRUE(m_lua.run("package.preload.gold = assert(loadfile('" QH_PROJECT_RES_DIR
                          "/../tools/demo-server/lua/gold.lua'))\n"
                          "package.preload.lead = function() return { open = function() error('no art') end } end"));

    EXPECT_TRUE(MachinePackage::open(gold));
    m_h.frames(1);
    ASSERT_TRUE(m_h.settle(10.0));
    const auto asked = server.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "/games/gold/app/gold.gethistory");
    EXPECT_EQ(asked[0].queryValue("uid"), "100001");
    EXPECT_EQ(asked[0].queryValue("token"), "tok1");
    EXPECT_EQ(asked[0].queryValue("device"), "1");
    m_h.frames(40);
    ASSERT_NE(m_h.runningScene(), nullptr);
    EXPECT_NE(m_h.runningScene()->getTag(), Util::kReloginSceneTag);
    EXPECT_NE(m_h.find<SlotsColumn>(), nullptr) << m_h.sceneTree();

    struct Case {
        int id;
        const char* line;
    };
    const std::vector<Case> cases = {
        {21, "slots.loadSlot: machine 21 has no entry iron"},
        {22, "slots.loadSlot: machine 22 did not open: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_h.log().clear();
        dc()->gameMaps = machines;  // the machine list asks for the lobby's list afresh
        EXPECT_TRUE(MachinePackage::open(machines[c.id == 21 ? 1 : 2]));
        EXPECT_EQ(m_h.log().count("slots.loadSlot: "), 1u);
        EXPECT_TRUE(m_h.log().contains(c.line));
        m_h.frames(1);
        auto* slide = dynamic_cast<eng::Transition*>(m_h.runningScene());
        ASSERT_NE(slide, nullptr) << m_h.sceneTree();
        EXPECT_EQ(slide->getKind(), eng::Transition::Kind::SlideFromLeft);
        m_h.frames(12);
        EXPECT_EQ(m_h.runningScene()->getTag(), Util::kReloginSceneTag);
    }
}

}  // namespace
