#pragma once
// Fixtures of the lobby tests: fresh shared state, the harness on its manual clock, a running scene,
// and the desktop Java side naming a download root and an avatar folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "Jvm.h"
#include "download/DownloadMgr.h"
#include "platform/PlatformAPI.h"
#include "scene/Scene.h"
#include "util/DataCenter.h"
#include "util/GameInfo.h"
#include "util/Singleton.h"

namespace lobby_test {

using testing_support::Harness;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        m_root = m_h.writableDir() + "external/";
        m_avatars = m_h.writableDir() + "avatars/";
        std::filesystem::create_directories(m_root);
        std::filesystem::create_directories(m_avatars);
        DesktopU::reset();
        DesktopU::setAnswer("getExtPath", m_root);
        DesktopU::setAnswer("getAvatarPath", m_avatars);
        PlatformAPI::resetForTest();
        PlatformAPI::registerRoutes();
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
    }
    void TearDown() override {
        // Downloads to the unused loopback port retry with back-off; the test is over with them.
        Singleton<DownloadMgr>::getInstance()->stopAll();
        EXPECT_TRUE(m_h.settle(10.0)) << "a download or picture request did not end";
        PlatformAPI::resetForTest();
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // A built-in machine; its art is not on the device until installArt.
    static GameInfo machine(int id) {
        GameInfo g;
        g.gameId = id;
        g.name = "machine" + std::to_string(id);
        g.displayName = "Machine " + std::to_string(id);
        g.zipUrl = "http://127.0.0.1:1/" + g.name + ".zip";
        g.zipVersion = 3;
        return g;
    }
    static std::vector<GameInfo> machines(int n) {
        std::vector<GameInfo> out;
        for (int i = 1; i <= n; ++i) out.push_back(machine(i));
        return out;
    }
    // The marker file that says the machine's art package is unpacked.
    void installArt(const GameInfo& g) {
        std::filesystem::create_directories(m_root + g.name);
        std::ofstream(m_root + g.name + "/" + std::to_string(g.zipVersion)) << "ok";
    }
    void installLua(const GameInfo& g) {
        std::filesystem::create_directories(m_root + g.name + "lua");
        std::ofstream(m_root + g.name + "lua/" + std::to_string(g.luaVersion)) << "ok";
    }

    testing_support::CoreHarness m_state;
    Harness m_h;
    eng::Scene* m_scene = nullptr;
    std::string m_root;
    std::string m_avatars;
};

}  // namespace lobby_test
