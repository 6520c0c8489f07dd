#pragma once
// What the lobby-request tests share: a fresh DataCenter and settings, the app's settings
// pointed at a loopback lobby server (with a signing secret of the tests' own), canned answers with
// mutations, and a caller that records what reaches it.
#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>
#include "EnvOverride.h"
#include "LobbySettings.h"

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

using testing_support::signedKey;
inline const char* secret() {
    return testing_support::signingSecret();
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

inline std::string expectedKey(const std::string& list) {
    return signedKey(list);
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
using FreshState = testing_support::FreshLobbyState;

class LobbyFixture : public ::testing::Test, protected FreshState {
protected:
    LobbyFixture() {
        dc()->resetForTest();
        loadConfig(server.url("/"));
    }

    void loadConfig(const std::string& root) { m_settings.load(root); }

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

    testing_support::LobbySettings m_settings;
    testing_support::TempDir m_dir;
    testing_support::Harness h;
    testnet::LoopbackServer server{testnet::Scheme::Https};
};

}  // namespace lobby_api_test
