#pragma once
// What the login and machine-list tests share: fresh shared state, the harness on its manual clock,
// the desktop Java side with its calls forgotten, and a loopback lobby server (HTTPS, the tests' own
// signing secret and texture key) answering the login, the error-log upload and the lobby
// configuration with answers a test can change, hold and release.
#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ArtFixtures.h"
#include "CoreHarness.h"
#include "EnvOverride.h"
#include "Files.h"
#include "Harness.h"
#include "Jvm.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "base/Log.h"
#include "dialog/ConnectionErrorDialog.h"
#include "network/HttpSettings.h"
#include "platform/PlatformAPI.h"
#include "scene/Director.h"
#include "scene/Transition.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "widgets/ZQButton.h"

namespace lobby_test {

using testing_support::Harness;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;
using testnet::Request;
using testnet::Response;

inline const char* signingSecret() {
    return "T3stS1gn1ngS3cr3tF0rL0bbyReq4567";
}
inline const char* textureKey() {
    return "0123456789abcdef00112233DEADBEEF";
}
inline constexpr const char* kConnectionErrorText =
    "Unable to reach game server.\nplease check your network\nand try again.";

inline std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

inline Json::Value parsed(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(ServerJson::parse(text, v)) << text;
    return v;
}

// Made before the harness: the shared objects live for the whole process, and the harness counts
// live engine objects from its own start.
class FreshState : public testing_support::CoreHarness {
public:
    FreshState() {
        for (const char* name : {"QH_LOBBY_ROOT", "QH_SIGNING_SECRET", "QH_CA_BUNDLE", "QH_TEXTURE_KEY"})
            m_env.clear(name);
    }

private:
    testing_support::EnvOverride m_env;
};

class LoginListTest : public ::testing::Test, protected FreshState {
protected:
    LoginListTest() {
        HttpSettings::setCaBundlePath(testnet::caFile());
        loadConfig(server.url("/"));
        // The login answer's game-API base points back at this server.
        Json::Value login = parsed(testing_support::fixture("lobby_api/login_guest_ok.json"));
        login["classic_slots_api_secure"] = server.url("/api");
        login["tour_api_secure"] = server.url("/tour");
        m_loginAnswer = compact(login);
        m_configAnswer = testing_support::fixture("lobby_api/lobby_config_ok.json");
        server.on("POST", "/player/create", [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return Response::json(m_loginAnswer);
        });
        server.on("GET", "/player/login_facebook_mobile", [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_facebookAnswers.empty()) return Response::json(m_loginAnswer);
            Response r = Response::json(m_facebookAnswers.front());
            m_facebookAnswers.erase(m_facebookAnswers.begin());
            return r;
        });
        server.on("POST", "/records/upclientlog", [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return Response::json("{\"status\":\"ok\"}", m_uploadStatus);
        });
        server.on("GET", "/api/app/lobbyConfigure.reskin", [this](const Request&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return Response::json(m_configAnswer, m_configStatus);
        });
    }
    ~LoginListTest() override {
        HttpSettings::setCaBundlePath("");
        eng::LogCapture quiet;
        static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // forgets what the test loaded
    }

    void SetUp() override {
        ASSERT_TRUE(server.running());
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        DesktopU::reset();
        DesktopU::setAnswer("getExtPath", m_storage.path() + "/");
        DesktopU::setAnswer("getUUID", "uuid-1");
        // The configuration's script machine is installed, so a lobby opened on it asks the download
        // manager for nothing (the answer's package addresses are not on this machine).
        std::filesystem::create_directories(m_storage.path() + "/goldlua");
        std::ofstream(m_storage.path() + "/goldlua/4") << "4";
        ASSERT_TRUE(testing_support::art::writePng(m_storage.path() + "/goldlua/slots_icon_gold.png", 4, 4));
        PlatformAPI::resetForTest();
    }
    void TearDown() override {
        PlatformAPI::resetForTest();
        DesktopU::reset();
    }

    void loadConfig(const std::string& root) {
        const std::string path = m_configDir.file("app.json");
        std::ofstream(path) << "{\"lobby_root\": \"" << root << "\", \"signing_secret\": \""
                            << signingSecret() << "\", \"texture_key\": \"" << textureKey() << "\"}";
        eng::LogCapture quiet;
        ASSERT_TRUE(Singleton<AppConfig>::getInstance()->load(path));
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // --- the server's answers (they are read on the server's threads)
    void setLoginAnswer(std::string body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loginAnswer = std::move(body);
    }
    void queueFacebookAnswer(std::string body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_facebookAnswers.push_back(std::move(body));
    }
    void setUploadStatus(int status) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploadStatus = status;
    }
    void setConfigAnswer(std::string body, int status = 200) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_configAnswer = std::move(body);
        m_configStatus = status;
    }
    // The login answer with one change.
    std::string loginWith(const std::function<void(Json::Value&)>& change) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Json::Value v = parsed(m_loginAnswer);
        change(v);
        return compact(v);
    }
    // Holds every answer of `path` until release().
    void hold(const std::string& path) {
        testnet::Mode mode;
        mode.hold = true;
        server.setMode(path, mode);
    }
    bool waitFor(const std::string& path, std::size_t n = 1) {
        for (int i = 0; i < 1000; ++i) {
            if (server.requestCount(path) >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<Request> requestsTo(const std::string& path) const {
        std::vector<Request> out;
        for (const Request& r : server.requests()) {
            if (r.path == path) out.push_back(r);
        }
        return out;
    }

    // --- the screen
    // Milliseconds of the wall clock since `since`.
    static std::int64_t msSince(std::int64_t since) { return eng::WallClock::nowMs() - since; }
    // The cross-fade running now, into a scene that holds a layer of type T; null otherwise.
    template <class T>
    eng::Transition* crossFadeTo() {
        auto* t = dynamic_cast<eng::Transition*>(h.runningScene());
        if (!t || t->getKind() != eng::Transition::Kind::CrossFade || !t->getInScene()) return nullptr;
        return h.find<T>(t->getInScene()) ? t : nullptr;
    }
    // Runs frames one by one, at most `limit`, until a cross-fade into T runs; the frames it took,
    // or -1.
    template <class T>
    int framesUntilCrossFadeTo(int limit) {
        for (int i = 1; i <= limit; ++i) {
            h.frames(1);
            if (crossFadeTo<T>()) return i;
        }
        return -1;
    }

    ConnectionErrorDialog* connectionError() { return h.find<ConnectionErrorDialog>(); }
    // The button made from this picture on the running scene.
    ZQButton* button(const std::string& image) {
        eng::Node* art = h.findByResource(image);
        return art ? dynamic_cast<ZQButton*>(art->getParent()) : nullptr;
    }
    // Lets a dialog's entrance finish, taps the button and lets its exit run.
    void press(const std::string& image) {
        h.advance(0.5);
        ZQButton* b = button(image);
        ASSERT_NE(b, nullptr) << image << "\n" << h.sceneTree();
        h.tap(b);
        h.advance(0.5);
    }

    std::string storagePath(const std::string& name) const { return m_storage.path() + "/" + name; }

    // What the server answers, read on its threads: declared before the server, so the server has
    // stopped before these go.
    std::mutex m_mutex;
    std::string m_loginAnswer;
    std::vector<std::string> m_facebookAnswers;
    std::string m_configAnswer;
    int m_configStatus = 200;
    int m_uploadStatus = 200;

    testing_support::TempDir m_configDir;
    testing_support::TempDir m_storage;
    Harness h;
    testnet::LoopbackServer server{testnet::Scheme::Https};
    testing_support::EndRequests m_endRequests;
};

}  // namespace lobby_test
