#pragma once
// The little world the demo lobby serves: players made by guest and Facebook logins, their balances,
// the timed bonus, the prize wheel, mystery gifts, a running tournament and a champion, the lobby
// configuration of the twenty built-in machines and one script machine, their art archives, and
// each built-in machine's spins and spin history with the player information a machine asks for
// first. Signed requests are checked with the same secret the client is given; a wrong `key` gets
// HTTP 403 and an error status. Every request is logged to stderr without its token, key or access
// token.
#include <json/json.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DemoCollection.h"
#include "DemoDouble.h"
#include "DemoFreeSpins.h"
#include "DemoMachines.h"
#include "LoopbackServer.h"

namespace demo {

class DemoWorld {
public:
    // `base` is the address clients use, without a trailing "/" ("https://127.0.0.1:8443").
    DemoWorld(testnet::LoopbackServer& server, std::string secret, std::string base);

    // Routes and files; call once before clients come.
    void install();
    // The key the sandbox store signs its test receipts with; empty (the default): every store
    // receipt is refused. Before install().
    void setSandboxKey(std::string key) { m_sandboxKey = std::move(key); }
    // The boards of every player and machine follow from this seed: a run that makes the same
    // requests again sees the same boards. Before install().
    void setBoardSeed(std::uint32_t seed) { m_boardSeed = seed; }
    // The coins a new player starts with (2,000,000 by default). Before install().
    void setStartingCoins(std::int64_t coins) { m_startingCoins = coins; }
    // How long Africa's tournament runs from install() (3600 s by default); after it the demo's
    // players who ask are its champion. Before install().
    void setTournamentSeconds(std::int64_t seconds) { m_tournamentSeconds = seconds; }
    // Off: scatters win no free spins, every spin is paid (on by default). Before install().
    void setFreeSpins(bool on) { m_freeSpins = on; }
    // The length of a player's ticket-collection window (3600 s by default). Before install().
    void setCollectionSeconds(std::int64_t seconds) { m_collection.setWindowSeconds(seconds); }
    // Names the demo accepts in a name change (the server routes exact paths only).
    static const std::vector<std::string>& demoNames();

    // Requests to paths without a route of the world's own (files, unknown paths) are logged here;
    // the routes log their own, with the status they answered.
    void logOtherRequests(const std::vector<testnet::Request>& requests);

private:
    struct Gift {
        int id;
        int level;
        int bonus;
        bool collected;
    };
    struct Player {
        std::string id;
        std::string uid;
        std::string token;
        std::string name;
        std::int64_t credits = 0;
        std::int64_t gems = 20;
        std::int64_t tickets = 0;
        int level = 8;
        std::int64_t experience = 12000;
        std::int64_t levelMaxXp = 20000;
        int spins = 0;
        std::int64_t nextBonus = 0;
        std::int64_t nextFreeSpin = 0;
        std::vector<Gift> gifts;
        // By game id: the last spin (its record and bet per line) and the boards still to come.
        struct LastSpin {
            Json::Value record;
            int bet = 0;
        };
        std::map<int, LastSpin> lastSpins;
        std::map<int, std::mt19937> boards;
        // By game id: the reels a machine that holds reels holds for the rest of its free spins.
        std::map<int, std::vector<int>> heldReels;
        std::map<int, FreeSpins> freeSpins;  // by game id
        // Each upload gets a picture address of its own, so the client's cache never shows the old one.
        int avatarVersion = 0;
        bool tournamentPrizePaid = false;
    };

    using Handler = std::function<testnet::Response(const testnet::Request&)>;
    void route(const std::string& method, const std::string& path, Handler handler);

    bool signatureOk(const std::string& key, const std::string& list) const;
    static testnet::Response badSignature();
    static testnet::Response error(const std::string& message, int code = 0);
    static testnet::Response ok(Json::Value answer);

    // Under m_mutex.
    Player& newPlayer(const std::string& uid);
    Player* playerById(const std::string& id);
    Player* playerByToken(const std::string& token);
    Json::Value loginAnswer(Player& player);
    void addPlayerRoutes(const Player& player);

    testnet::Response guestLogin(const testnet::Request& r);
    testnet::Response facebookLogin(const testnet::Request& r);
    testnet::Response collectBonus(const testnet::Request& r);
    testnet::Response timeUntilBonus(const testnet::Request& r);
    testnet::Response lobbyConfiguration(const testnet::Request& r);
    testnet::Response wheelConfiguration(const testnet::Request& r);
    testnet::Response wheelSpin(const testnet::Request& r);
    testnet::Response giftList(const testnet::Request& r);
    testnet::Response giftCollect(const testnet::Request& r);
    testnet::Response tournamentInfo(const testnet::Request& r);
    testnet::Response lastRank(const std::string& playerId);
    testnet::Response avatarUpload(const std::string& token, const testnet::Request& r);
    bool tournamentEnded() const { return now() >= m_tournamentEnd; }
    testnet::Response errorLog(const testnet::Request& r);
    testnet::Response verifyPurchase(const testnet::Request& r);
    testnet::Response playerInfo(const testnet::Request& r);
    testnet::Response spin(const Machine& machine, const testnet::Request& r);
    testnet::Response history(const Machine& machine, const testnet::Request& r);
    testnet::Response buyTime(const Machine& machine, const testnet::Request& r);
    testnet::Response doubleUp(const testnet::Request& r);

    // Under m_mutex: the player a machine request names by "uid" and "token", or nullptr.
    Player* machinePlayer(const testnet::Request& r);
    static Json::Value account(const Player& player);

    Json::Value wheelValues() const;
    static std::int64_t now();

    testnet::LoopbackServer& m_server;
    const std::string m_secret;
    const std::string m_base;
    std::string m_sandboxKey;

    std::mutex m_routesMutex;
    std::set<std::string> m_routed;

    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Player>> m_players;  // by id
    std::map<std::string, std::string> m_guests;               // device id to player id
    std::map<std::string, std::string> m_facebook;             // access token to player id
    std::set<std::string> m_orders;                            // receipts already credited
    int m_nextId = 100001;
    unsigned m_seed = 20260101u;
    std::uint32_t m_boardSeed = 0;
    std::int64_t m_startingCoins = 2000000;
    std::int64_t m_tournamentSeconds = 3600;
    bool m_freeSpins = true;
    std::int64_t m_tournamentStart = 0;
    std::int64_t m_tournamentEnd = 0;
    DemoCollection m_collection;  // under m_mutex
    DemoDouble m_doubles;         // under m_mutex
};

}  // namespace demo
