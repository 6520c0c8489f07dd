#pragma once
// Fixtures of the module tests: fresh shared state, the harness, and a Lua engine with the core's
// module open as the launch opens it; scripts run through run() and values come back through eval().
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "CoreHarness.h"
#include "Harness.h"
#include "base/MainThread.h"
#include "lua/LuaEngine.h"
#include "scripting/TbxLuaModule.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace scripting_test {

using testing_support::Harness;

// The core's shared objects count as live engine objects: they are reset before the harness starts
// counting.
using FreshState = testing_support::CoreHarness;

// Declared after the harness: the state closes before the harness counts live objects.
class CoreLua {
public:
    CoreLua() : m_engine(eng::LuaEngine::getInstance()) { m_opened = tbx::openModule(*m_engine); }
    ~CoreLua() { eng::LuaEngine::shutdown(); }
    CoreLua(const CoreLua&) = delete;
    CoreLua& operator=(const CoreLua&) = delete;

    bool opened() const { return m_opened; }
    eng::LuaEngine* engine() const { return m_engine; }
    lua_State* L() const { return m_engine->getLuaState(); }

    bool run(const std::string& code) const { return m_engine->executeString(code); }

    // tostring() of a Lua expression; "<error>" when it raises.
    std::string eval(const std::string& expression) const {
        if (!m_engine->executeString("__eval = tostring(" + expression + ")")) return "<error>";
        lua_getglobal(L(), "__eval");
        std::string value = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : "<none>";
        lua_pop(L(), 1);
        return value;
    }

    // The message a Lua function body raises, read through pcall; "<no error>" when it does not raise.
    std::string errorOf(const std::string& body) const {
        const std::string code = "local ok, message = pcall(function() " + body +
                                 " end)\n__error = ok and '<no error>' or tostring(message)";
        if (!m_engine->executeString(code)) return "<did not run>";
        lua_getglobal(L(), "__error");
        std::string value = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : "<none>";
        lua_pop(L(), 1);
        return value;
    }

private:
    eng::LuaEngine* m_engine;
    bool m_opened = false;
};

class CoreLuaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_lua.opened()); }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    FreshState m_state;
    Harness m_h;
    testing_support::EndRequests m_endRequests;
    CoreLua m_lua;
};

}  // namespace scripting_test
