#pragma once
// Fixtures of the tests against the real JVM: fresh shared state, a harness, the test settings
// (lobby root, signing secret, store key), a desktop U that has forgotten every call and answer, and
// a capture of the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "EnvOverride.h"
#include "Harness.h"
#include "Jvm.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "base/Ref.h"
#include "platform/PlatformAPI.h"
#include "services/Notifier.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"

namespace platform_test {

using testing_support::Harness;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;

constexpr const char* kLobbyRoot = "https://lobby.test/";
constexpr const char* kSecret = "Qh7secret0signing1key2for3tests4";
constexpr const char* kPolicyUrl = "https://lobby.test/privacy.html";
// Shaped like the store's key (392 base64 characters); no real key is committed.
inline std::string storeKey() {
    return "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA" + std::string(342, 'Q') + "IDAQAB";
}

// The core's shared objects count as live engine objects: they are reset before the harness starts
// counting.
using FreshState = testing_support::CoreHarness;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        m_env.set("QH_LOBBY_ROOT", kLobbyRoot);
        m_env.set("QH_SIGNING_SECRET", kSecret);
        m_env.set("QH_STORE_PUBLIC_KEY", storeKey());
        m_env.set("QH_PRIVACY_POLICY_URL", kPolicyUrl);
        ASSERT_TRUE(Singleton<AppConfig>::getInstance()->load(""));
        PlatformAPI::resetForTest();
        PlatformAPI::registerRoutes();
        DesktopU::reset();
        m_log.clear();
    }
    void TearDown() override {
        PlatformAPI::resetForTest();
        EXPECT_FALSE(JvmEnvironment::env()->ExceptionCheck()) << "a Java exception was left pending";
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }
    std::vector<std::string> logLines() const { return m_log.lines(); }
    // The bridge's lines only ("jni..."), in order.
    std::vector<std::string> jniLines() const {
        std::vector<std::string> out;
        for (const std::string& line : m_log.lines()) {
            if (line.compare(0, 3, "jni") == 0) out.push_back(line);
        }
        return out;
    }

    FreshState m_state;
    Harness m_h;
    testing_support::EnvOverride m_env;
    eng::LogCapture m_log;
};

// Records the notifications of the given names, with what a handler can read of the object.
class Posts {
public:
    using Reader = std::function<void(eng::Ref*)>;
    explicit Posts(const std::vector<std::string>& names, Reader reader = nullptr) {
        for (const std::string& name : names) {
            eng::Notifier::getInstance()->addObserver(
                &m_target, "platform-test",
                [this, name, reader](eng::Ref* object) {
                    m_names.push_back(name);
                    m_objects.push_back(object != nullptr);
                    if (reader) reader(object);
                },
                name);
        }
    }
    ~Posts() { eng::Notifier::getInstance()->removeAllObservers(&m_target); }
    Posts(const Posts&) = delete;
    Posts& operator=(const Posts&) = delete;

    const std::vector<std::string>& names() const { return m_names; }
    const std::vector<bool>& withObject() const { return m_objects; }

private:
    // Tells this recorder's observers from any other's.
    struct Target : eng::Ref {};

    Target m_target;
    std::vector<std::string> m_names;
    std::vector<bool> m_objects;
};

}  // namespace platform_test
