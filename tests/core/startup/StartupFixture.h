#pragma once
// Fixtures of the start-up and life-cycle tests: fresh shared state, the harness, a resource folder
// to launch from, environment overrides, a recorder of notifications, and the take-down of what a
// launch brings up (before the harness counts live objects).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <lua.hpp>
#include "EnvOverride.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/lua/LuaTestSupport.h"
#include "AppDelegate.h"
#include "CoreHarness.h"
#include "Harness.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"
#include "lua/LuaEngine.h"
#include "lua/Shutdown.h"
#include "scene/Director.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace startup_test {

using lua_test::TempFolder;
using testing_support::Harness;

// The core's shared objects count as live engine objects: they are reset before the harness starts
// counting.
using FreshState = testing_support::CoreHarness;
using testing_support::EnvOverride;

// Declared after the harness: the application, the scenes and the Lua state go first.
struct LaunchTakeDown {
    ~LaunchTakeDown() {
        AppDelegate::shutdown();
        eng::shutdown();
    }
};

// Records the posts of the given names, in order.
class Posts {
public:
    explicit Posts(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            eng::Notifier::getInstance()->addObserver(
                &m_target, "startup-test", [this, name](eng::Ref*) { m_names.push_back(name); }, name);
        }
    }
    ~Posts() { eng::Notifier::getInstance()->removeAllObservers(&m_target); }
    Posts(const Posts&) = delete;
    Posts& operator=(const Posts&) = delete;

    const std::vector<std::string>& names() const { return m_names; }
    void clear() { m_names.clear(); }

private:
    struct Target : eng::Ref {};
    Target m_target;
    std::vector<std::string> m_names;
};

// tostring() of a global of the running Lua engine; "<no engine>" without one.
inline std::string luaGlobal(const std::string& name) {
    eng::LuaEngine* engine = eng::LuaEngine::current();
    if (!engine || !engine->getLuaState()) return "<no engine>";
    lua_State* L = engine->getLuaState();
    lua_getglobal(L, "tostring");
    lua_getglobal(L, name.c_str());
    std::string value = "<error>";
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
}

// Launch tests: a clean environment for the settings the launch reads, and a resource folder.
class LaunchFixture : public ::testing::Test {
protected:
    LaunchFixture() {
        m_env.clear("QH_CONFIG");
        m_env.clear("QH_TEXTURE_KEY");
        m_env.clear("QH_CA_BUNDLE");
        m_env.clear("QH_MAX_ANSWER_BYTES");
    }

    // Makes `root` the only resource folder and hands the core a surface: the first launches it.
    static void launchFrom(const std::string& root, int width = 960, int height = 640) {
        eng::FileUtils::getInstance()->setSearchPaths({root});
        AppDelegate::surfaceCreated(width, height);
    }

    FreshState m_state;
    Harness m_h;
    EnvOverride m_env;
    TempFolder m_res;
    LaunchTakeDown m_takeDown;
};

}  // namespace startup_test
