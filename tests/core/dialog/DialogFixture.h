#pragma once
// Fixtures of the dialog tests: fresh shared state and the harness, a scene on the 960x640 window,
// the desktop Java side with its calls forgotten, a Lua state for listeners, and a dialog subclass
// that writes down its hooks with the frame they came in.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "Jvm.h"
#include "art/ArtManifest.h"
#include "base/MainThread.h"
#include "dialog/Dialog.h"
#include "lua/LuaEngine.h"
#include "platform/PlatformAPI.h"
#include "scene/Scene.h"
#include "scene/actions/InstantActions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/ZQButton.h"

namespace dialog_test {

using testing_support::Harness;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;

// The core's shared objects count as live engine objects: they are reset before the harness starts
// counting.
using FreshState = testing_support::CoreHarness;

// Closes the Lua state before the harness counts live objects.
class LuaSession {
public:
    LuaSession() : m_engine(eng::LuaEngine::getInstance()) {}
    ~LuaSession() { eng::LuaEngine::shutdown(); }
    LuaSession(const LuaSession&) = delete;
    LuaSession& operator=(const LuaSession&) = delete;

    bool run(const std::string& code) const { return m_engine->executeString(code); }
    // A new reference to the global function `name` (0 when there is none).
    int handler(const std::string& name) const {
        lua_State* L = m_engine->getLuaState();
        lua_getglobal(L, name.c_str());
        int ref = m_engine->retainHandler(L, -1);
        lua_pop(L, 1);
        return ref;
    }
    std::string eval(const std::string& expression) const {
        if (!m_engine->executeString("__eval = tostring(" + expression + ")")) return "<error>";
        lua_State* L = m_engine->getLuaState();
        lua_getglobal(L, "__eval");
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return value;
    }
    eng::LuaEngine* engine() const { return m_engine; }

private:
    eng::LuaEngine* m_engine;
};

// Every hook, in order.
class RecordingDialog : public Dialog {
public:
    static RecordingDialog* create(std::vector<std::string>& events) {
        auto* d = new RecordingDialog(events);
        if (!d->init()) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
    ~RecordingDialog() override { ++s_destroyed; }
    static int s_destroyed;

    void onBackgroundClicked() override {
        Dialog::onBackgroundClicked();
        note("onBackgroundClicked");
    }
    void dialogWillAppear() override {
        Dialog::dialogWillAppear();
        note("dialogWillAppear");
    }
    void dialogDidAppear() override {
        Dialog::dialogDidAppear();
        note("dialogDidAppear");
    }
    void dialogWillDisappear() override {
        Dialog::dialogWillDisappear();
        note("dialogWillDisappear");
    }
    void dialogDidDisappear() override {
        Dialog::dialogDidDisappear();
        note("dialogDidDisappear");
    }

private:
    explicit RecordingDialog(std::vector<std::string>& events) : m_events(events) {}
    void note(const char* hook) { m_events.push_back(hook); }

    std::vector<std::string>& m_events;
};
inline int RecordingDialog::s_destroyed = 0;

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        PlatformAPI::resetForTest();
        DesktopU::reset();
        m_scene = eng::Scene::create();
        m_h.run(m_scene);
        RecordingDialog::s_destroyed = 0;
        eng::ArtManifest::getInstance().set("ui/dialog/error/dialog_bg.png", eng::Size(600, 400));
        eng::ArtManifest::getInstance().set("ui/dialog/dialog_bg.png", eng::Size(700, 460));
    }
    void TearDown() override { PlatformAPI::resetForTest(); }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    eng::Scene* scene() const { return m_scene; }
    RecordingDialog* recording() { return RecordingDialog::create(m_events); }
    // How often a hook was heard so far.
    int heard(const std::string& hook) const {
        int n = 0;
        for (const std::string& e : m_events) n += e == hook;
        return n;
    }

    // The dialog of this type on the running scene, or null.
    template <class T>
    T* shown() {
        return m_h.find<T>();
    }

    // The button made from this picture on the running scene.
    ZQButton* button(const std::string& image) {
        eng::Node* art = m_h.findByResource(image);
        return art ? dynamic_cast<ZQButton*>(art->getParent()) : nullptr;
    }
    // A callback that notes its name, and whether the dialog of type T had begun its exit by then.
    template <class T>
    eng::CallFunc* note(const std::string& name) {
        return eng::CallFunc::create([this, name] {
            T* dialog = m_h.find<T>();
            m_calls.push_back(name +
                              (dialog && dialog->isDismissing() ? " after exit began" : " before exit"));
        });
    }

    FreshState m_state;
    Harness m_h;
    LuaSession m_lua;
    std::vector<std::string> m_calls;
    eng::Scene* m_scene = nullptr;
    std::vector<std::string> m_events;
};

}  // namespace dialog_test
