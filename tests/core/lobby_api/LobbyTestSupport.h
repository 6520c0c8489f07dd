#pragma once
// What the lobby-request tests share: a fresh DataCenter and settings, the app's settings
// pointed at a loopback lobby server (with a signing secret of the tests' own), canned answers with
// mutations, and a caller that records what reaches it.
#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>
#include "CoreHarness.h"
#include "EnvOverride.h"

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Files.h"
#include "Harness.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "base/MainThread.h"
#include "lobby_api/ProfileAPI.h"
#include "network/BaseNetworkRequest.h"
#include "network/HttpSettings.h"
#include "platform/PlatformAPI.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/MD5.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

namespace lobby_api_test {

// The tests' own signing secret; the server checks signatures with it.
inline const char* secret() {
    return "T3stS1gn1ngS3cr3tF0rL0bbyReq4567";
}

using testing_support::fixture;

inline Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(ServerJson::parse(text, v)) << text;
    return v;
}

inline std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

// The fixture with one change made to its parsed form.
inline std::string mutated(const std::string& name, const std::function<void(Json::Value&)>& change) {
    Json::Value v = parse(fixture(name));
    change(v);
    return compact(v);
}

// The key the server expects: MD5 of the secret and the parameter list, as lower-case hex.
inline std::string expectedKey(const std::string& list) {
    return MD5::hexDigest(std::string(secret()) + list);
}

struct Caller : ZQHTTPRequestDelegate {
    void requestFinished(ZQHTTPRequest* request) override {
        events.push_back("finished");
        decoded = static_cast<BaseNetworkRequest*>(request)->isDecoded;
        status = request->getResponseStatusCode();
    }
    void requestFailed(ZQHTTPRequest*) override { events.push_back("failed"); }

    std::vector<std::string> events;
    bool decoded = false;
    long status = -1;
};
using testing_support::EnvOverride;

// Made before the harness: the shared objects live for the whole process, and the harness counts
// live engine objects from its own start.
class FreshState : public testing_support::CoreHarness {
public:
    FreshState() {
        for (const char* name : {"QH_LOBBY_ROOT", "QH_SIGNING_SECRET", "QH_CA_BUNDLE"}) m_env.clear(name);
    }

private:
    EnvOverride m_env;
};

class LobbyFixture : public ::testing::Test, protected FreshState {
protected:
    LobbyFixture() {
        dc()->resetForTest();
        HttpSettings::setCaBundlePath(testnet::caFile());
        loadConfig(server.url("/"));
    }
    ~LobbyFixture() override {
        HttpSettings::setCaBundlePath("");
        eng::LogCapture quiet;
        static_cast<void>(Singleton<AppConfig>::getInstance()->load(""));  // forgets what the test loaded
    }

    void loadConfig(const std::string& root) {
        const std::string path = m_dir.file("app.json");
        std::ofstream(path) << "{\"lobby_root\": \"" << root << "\", \"signing_secret\": \"" << secret()
                            << "\"}";
        eng::LogCapture quiet;
        ASSERT_TRUE(Singleton<AppConfig>::getInstance()->load(path));
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    // A logged-in player whose game-API base is this server's "/api".
    void loggedIn() {
        dc()->playerId = "123456";
        dc()->token = "tok/+ &=9";
        dc()->classic_slots_api = server.url("/api");
    }

    // Starts the request and waits for its answer (bounded).
    void send(ZQHTTPRequest* request) {
        ASSERT_NE(request, nullptr);
        request->start();
        ASSERT_TRUE(h.settle(10.0)) << "the request did not end in time";
    }

    bool logHolds(const std::string& text) const { return h.log().contains(text); }
    bool logNeverHolds(const std::string& text) const { return !h.log().contains(text); }

    testing_support::TempDir m_dir;
    testing_support::Harness h;
    testnet::LoopbackServer server{testnet::Scheme::Https};
};

}  // namespace lobby_api_test
