#pragma once
// A machine's world for the core's tests: one loopback server that is both the lobby root, the
// machine's server and the tournament server, a logged-in player with a bet list, and the machine's
// record. The server checks
// the player-information signature with the tests' secret and answers each route from a queue of
// answers (files under tests/fixtures/ or answers of the test's own), then from the route's default.
// Header-only, like CoreHarness.h: the support library does not link the core.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Files.h"
#include "Harness.h"
#include "LobbySettings.h"
#include "LoopbackServer.h"
#include "util/DataCenter.h"
#include "util/GameInfo.h"
#include "util/Singleton.h"

namespace testing_support {

class MachineServer {
public:
    static constexpr const char* kPlayerInfo = "/player/playerinfo";

    // The machine's paths under "/games/<word>" (its record's gameUrl).
    static std::string machineRoot(const std::string& word) { return "/games/" + word; }
    static std::string spinPath(const std::string& word) {
        return machineRoot(word) + "/app/" + word + ".spin";
    }
    static std::string historyPath(const std::string& word) {
        return machineRoot(word) + "/app/" + word + ".gethistory";
    }
    // A machine whose request word is not its folder's: "/games/<word>/app/<requestWord>.spin".
    static std::string spinPath(const std::string& word, const std::string& requestWord) {
        return machineRoot(word) + "/app/" + requestWord + ".spin";
    }
    static std::string historyPath(const std::string& word, const std::string& requestWord) {
        return machineRoot(word) + "/app/" + requestWord + ".gethistory";
    }
    // The double-up game's turns, on every machine's server.
    static std::string doublePath(const std::string& word) { return machineRoot(word) + "/app/double"; }

    // The tournament server, the player's `api_tour`: every path below it answers from its queue,
    // then its default, then with the server's refusal kTourRefusal.
    static constexpr const char* kTour = "/tour";
    static constexpr const char* kTourRefusal = "{\"status\":\"failed\",\"code\":3,\"msg\":\"none\"}";
    static std::string tourPath(const std::string& rest) { return kTour + rest; }

    MachineServer() {
        route(kPlayerInfo, testnet::Response::json(fixture("machines/player_info_ok.json")), true);
        m_server.onPattern("GET", std::string(kTour) + "/.*", [this](const testnet::Request& r) {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto entry = m_routes.find(r.path);
            if (entry == m_routes.end() || (entry->second.queued.empty() && !entry->second.hasFallback)) {
                return testnet::Response::json(kTourRefusal);
            }
            if (entry->second.queued.empty()) return entry->second.fallback;
            testnet::Response next = std::move(entry->second.queued.front());
            entry->second.queued.pop_front();
            return next;
        });
    }
    MachineServer(const MachineServer&) = delete;
    MachineServer& operator=(const MachineServer&) = delete;

    // Serves the machine of `word`: its history and spins, by default its files under
    // tests/fixtures/machines/<word>/.
    void serveMachine(const std::string& word) { serveMachine(word, word); }
    // Its requests carry `requestWord`; its fixtures are named by its folder's word.
    void serveMachine(const std::string& word, const std::string& requestWord) {
        const std::string dir = "machines/" + word + "/";
        route(historyPath(word, requestWord),
              testnet::Response::json(fixture(dir + "history_" + word + "_ok.json")), false);
        route(spinPath(word, requestWord), testnet::Response::json(fixture(dir + "spin_" + word + "_ok.json")),
              false);
    }

    // Serves `path` too, from its queue and then `fallback` (a route the machine does not serve by
    // default, such as the buy-time request or the double-up game's turns).
    void serve(const std::string& path, testnet::Response fallback) {
        route(path, std::move(fallback), false);
    }

    // The next request to `path` gets the JSON answer in this file of tests/fixtures/; later ones
    // the next queued answer, then the route's default.
    void queue(const std::string& path, const std::string& fixtureName) {
        queue(path, testnet::Response::json(fixture(fixtureName)));
    }
    void queue(const std::string& path, testnet::Response answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path].queued.push_back(std::move(answer));
    }
    // What `path` answers once its queue is empty.
    void setDefault(const std::string& path, testnet::Response answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path].fallback = std::move(answer);
        m_routes[path].hasFallback = true;
    }

    // The requests `path` received, oldest first.
    std::vector<testnet::Request> requestsTo(const std::string& path) const {
        std::vector<testnet::Request> out;
        for (const testnet::Request& r : m_server.requests()) {
            if (r.path == path) out.push_back(r);
        }
        return out;
    }
    // Player-information requests refused for their signature.
    int refusedSignatures() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_refused;
    }

    std::string root() const { return m_server.url("/"); }
    std::string url(const std::string& path) const { return m_server.url(path); }
    testnet::LoopbackServer& loopback() { return m_server; }

private:
    struct Route {
        std::deque<testnet::Response> queued;
        testnet::Response fallback;
        bool hasFallback = false;
    };

    void route(const std::string& path, testnet::Response fallback, bool signedPlayer) {
        setDefault(path, std::move(fallback));
        m_server.on("GET", path, [this, path, signedPlayer](const testnet::Request& r) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (signedPlayer && r.queryValue("key") != signedKey(",playerId=" + r.queryValue("playerId") +
                                                                 ",gameId=" + r.queryValue("gameId"))) {
                ++m_refused;
                return testnet::Response::json("{\"status\":\"error\",\"msg\":\"bad key\"}", 403);
            }
            Route& entry = m_routes[path];
            if (entry.queued.empty()) return entry.fallback;
            testnet::Response next = std::move(entry.queued.front());
            entry.queued.pop_front();
            return next;
        });
    }

    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    int m_refused = 0;
    // Last, so it stops (and its handlers end) before the routes go.
    testnet::LoopbackServer m_server{testnet::Scheme::Https};
};

// The Africa machine's record, its server under `base` (a server's root without the final "/").
inline GameInfo africaRecord(const std::string& base) {
    GameInfo info;
    info.gameId = 7;
    info.name = "africa";
    info.gameUrl = base + MachineServer::machineRoot("africa");
    return info;
}

// The player every machine test starts with, the Africa record on the fixture's server, and the
// harness. The core's shared objects are fresh (FreshLobbyState comes first).
class MachineFixture : public ::testing::Test, protected FreshLobbyState {
protected:
    MachineFixture() {
        m_settings.load(server.root());
        server.serveMachine("africa");
        DataCenter* state = dc();
        state->playerId = "100001";
        state->api_tour = server.url(MachineServer::kTour);
        state->token = "tok1";
        state->setCoin(1000000);
        state->level = 3;
        state->experience = 1200;
        state->level_max_xp = 5000;
        state->denominations = {25, 50, 100, 250, 500};
        state->defaultBetIndex = 0;
    }

    static DataCenter* dc() { return Singleton<DataCenter>::getInstance(); }

    LobbySettings m_settings;
    Harness h;
    MachineServer server;
    // Gone first: the scenes leave and their requests end while the server still answers (the
    // machine list asks for the lobby configuration as soon as it shows).
    EndRequests m_endRequests;
    GameInfo africa = africaRecord(server.url(""));
};

}  // namespace testing_support
