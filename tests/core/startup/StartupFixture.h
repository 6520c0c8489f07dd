#pragma once
// Fixtures of the start-up and life-cycle tests: fresh shared state, the harness, a resource folder
// to launch from, environment overrides, a recorder of notifications, and the take-down of what a
// launch brings up (before the harness counts live objects).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <lua.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../engine/lua/LuaTestSupport.h"
#include "AppDelegate.h"
#include "Harness.h"
#include "base/MainThread.h"
#include "base/ReleasePool.h"
#include "lua/LuaEngine.h"
#include "scene/Director.h"
#include "services/FileUtils.h"
#include "services/Notifier.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace startup_test {

using lua_tests::TempFolder;
using testing_support::Harness;

// The DataCenter counts as a live engine object: it is reset before the harness starts counting.
struct FreshState {
    FreshState() {
        eng::markMainThread();
        Singleton<DataCenter>::getInstance()->resetForTest();
    }
};

// Sets or clears environment variables for one test and puts them back after.
class EnvOverride {
public:
    EnvOverride() = default;
    ~EnvOverride() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

    void set(const std::string& name, const std::string& value) {
        save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void clear(const std::string& name) {
        save(name);
        ::unsetenv(name.c_str());
    }

private:
    void save(const std::string& name) {
        const char* old = ::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Declared after the harness: the application, the scenes and the Lua state go first.
struct LaunchTakeDown {
    ~LaunchTakeDown() {
        AppDelegate::shutdown();
        eng::Director::getInstance()->reset();
        eng::Notifier::getInstance()->reset();
        eng::LuaEngine::shutdown();
        eng::ReleasePool::current().drain();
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
