#pragma once
// The little world the demo lobby serves: players made by guest and Facebook logins, their balances,
// the timed bonus, the prize wheel, mystery gifts, a running tournament and a champion, the lobby
// configuration of the twenty built-in machines and one script machine, their art archives, and
// each built-in machine's spins and spin history with the player information a machine asks for
// first. Signed requests are checked with the same secret the client is given; a wrong `key` gets
// HTTP 403 and an error status. Every request is logged to stderr without its token, key or access
// token. The routes come in groups, a file each: the lobby, the prizes, the tournament and the
// machines; DemoWorld.cpp holds what they share and wires them.
#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DemoCollection.h"
#include "DemoDouble.h"
#include "DemoFreeSpins.h"
#include "DemoMachines.h"
#include "LoopbackServer.h"

namespace demo {

// The lower-case hex MD5 of `text`, as the lobby signs its requests with; empty if it cannot be made.
std::string md5Hex(const std::string& text);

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
    // How long each quick match runs before its 60 s frozen (300 s by default; at least 1). Before
    // install().
    void setQuickMatchSeconds(std::int64_t seconds) { m_quickSeconds = seconds < 1 ? 1 : seconds; }
    // Off: scatters win no free spins, every spin is paid (on by default). Before install().
    void setFreeSpins(bool on) { m_freeSpins = on; }
    // The length of a player's ticket-collection window (3600 s by default). Before install().
    void setCollectionSeconds(std::int64_t seconds) { m_collection.setWindowSeconds(seconds); }
    // The points every machine's jackpot meter fills up to (each machine's own by default; at least 1).
    // Before install().
    void setJackpotMax(int points);
    // Every pool machine's pool is won by each player's every `spins`th spin there (by chance alone
    // by default). Before install().
    void setJackpotEvery(int spins);
    // A machine besides the built-in ones, served as they are: its id, name and request word its
    // own. Before install().
    void addMachine(Machine machine) { m_machines.push_back(std::move(machine)); }
    // Names the demo accepts in a name change.
    static const std::vector<std::string>& demoNames();
    // Moves the world's clock `seconds` ahead of the wall clock's, for every timed thing it serves
    // (windows, bonuses, tournaments); from any thread.
    static void moveClock(std::int64_t seconds);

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
    // A player's place at one machine, from the first spin there.
    struct Seat {
        std::mt19937 boards;  // the boards still to come
        FreeSpins freeSpins;
        std::unique_ptr<MachineState> state;  // the machine's own; null when it keeps none
        Json::Value lastRecord;               // the last spin's, null before the first spin
        int lastBet = 0;                      // and its bet per line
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
        std::map<int, Seat> seats;  // by game id
        // Each upload gets a picture address of its own, so the client's cache never shows the old one.
        int avatarVersion = 0;
        bool tournamentPrizePaid = false;
        // What the player has won in the tournament's machine while it ran.
        std::int64_t tournamentWinnings = 0;
        // The quick match the player last won in, what it won there, and the last one paid out.
        std::int64_t quickTour = 0;
        std::int64_t quickWin = 0;
        std::int64_t quickPaidTour = 0;
    };
    // A quick-match row: a rival the seed makes or a player of the world.
    struct QuickRow {
        std::string id;
        std::string name;
        std::int64_t win = 0;
        std::int64_t credits = 0;  // a player's balance; 0 for a rival
    };
    // A leaderboard row: a player of the world or one of the tournament's own nine.
    struct TourRow {
        std::string id;
        std::string name;
        std::string avatar;
        std::int64_t winnings = 0;
    };

    using Handler = std::function<testnet::Response(const testnet::Request&)>;
    // The route of one path; its answers are logged with their status.
    void route(const std::string& method, const std::string& path, Handler handler);
    // The route of every path `pattern` matches whole (the groups in the request's matches): one
    // route for the paths that carry a player's token or id, or a machine's words, however many
    // logins there are.
    void routePattern(const std::string& method, const std::string& pattern, Handler handler);

    // How a request names its player.
    enum class Named {
        PathToken,       // the path's first group is the player's current token
        PathId,          // the path's first group is the player's id
        PathIdAndToken,  // the path's first group is the player's id and its second the current token
        QueryToken,      // the query's "token"
        QueryId,         // the query's "playerId" (the signed lobby requests)
        MachineQuery,    // the query's "token", and its "uid" the same player's id (a machine's requests)
    };
    using PlayerHandler = std::function<testnet::Response(Player&, const testnet::Request&)>;
    // Takes m_mutex, finds the player the request names and runs `handler` on it; a request that
    // names no player gets `unknown`. Every request of one player goes through it, once: the token
    // or id of the request is resolved then, so no route is kept per login.
    testnet::Response withPlayer(Named named, const testnet::Request& r, const PlayerHandler& handler,
                                 const testnet::Response& unknown);
    // The route handler of withPlayer; `unknown` by default "unknown token" (code 401) when a token
    // names the player and "unknown player" when an id does.
    Handler forPlayer(Named named, PlayerHandler handler);
    Handler forPlayer(Named named, PlayerHandler handler, testnet::Response unknown);
    static testnet::Response unknownPlayer(Named named);
    // A handler that first checks the query's "key": the signature over the query's values of
    // `names`, each as ",<name>=<value>" in that order. A wrong key gets badSignature().
    Handler signedBy(std::vector<std::string> names, Handler handler) const;
    bool signatureOk(const std::string& key, const std::string& list) const;
    static testnet::Response badSignature();
    static testnet::Response error(const std::string& message, int code = 0);
    static testnet::Response ok(Json::Value v);
    static testnet::Response answer(const Json::Value& v);  // as it is, in compact JSON

    // Under m_mutex.
    Player& newPlayer(const std::string& uid);
    Player* playerById(const std::string& id);
    Player* playerByToken(const std::string& token);
    Player* namedPlayer(Named named, const testnet::Request& r);

    // The lobby (DemoLobbyRoutes.cpp): logins, the lobby configuration and its files, the player's
    // name and picture, the error log and the store's purchases.
    void installLobbyRoutes();
    testnet::Response guestLogin(const testnet::Request& r);
    testnet::Response facebookLogin(const testnet::Request& r);
    Json::Value loginAnswer(Player& player);
    testnet::Response lobbyConfiguration();
    Json::Value lobbyEntry(const Machine& machine, std::int64_t now) const;
    testnet::Response avatarUpload(Player& p, const testnet::Request& r);
    testnet::Response verifyPurchase(const testnet::Request& r);

    // The prizes (DemoPrizeRoutes.cpp): the timed bonus, the prize wheel and the mystery gifts.
    void installPrizeRoutes();
    testnet::Response collectBonus(Player& p);
    testnet::Response timeUntilBonus(Player& p);
    testnet::Response wheelConfiguration(Player& p);
    testnet::Response wheelSpin(Player& p);
    testnet::Response giftList(Player& p);
    testnet::Response giftCollect(Player& p);
    static Json::Value giftsOf(const Player& p);

    // The tournament (DemoTournamentRoutes.cpp): the one running on the machine whose lobby entry
    // says so, its champion once it has ended, and a machine's champion of the past.
    void installTournamentRoutes();
    testnet::Response tournamentInfo(Player& p);
    testnet::Response lastRank(Player& p);
    // The leaderboards, the player's places, the result by id and the latest win notice
    // (DemoTournamentRoutes.cpp); under m_mutex.
    void makeTourRivals();
    std::vector<TourRow> tourRows(const Player* only) const;
    Json::Value leaderboard(const std::vector<TourRow>& rows, bool running, bool shares) const;
    testnet::Response globalBoard(bool running);
    testnet::Response ranks(Player& p);
    testnet::Response latestWin(const testnet::Request& r) const;
    bool tournamentEnded() const { return now() >= m_tournamentEnd; }
    // The running tournament as the lobby entry of its machine and the tournament info carry it.
    Json::Value tournament(std::int64_t now) const;
    // The champion of the machine's last tournament, for its lobby entry.
    Json::Value pastChampion(const Machine& machine) const;

    // The quick matches (DemoQuickMatchRoutes.cpp): the ranking and the last win; under m_mutex.
    void installQuickMatchRoutes();
    std::int64_t quickTour(std::int64_t at) const;
    std::int64_t quickTourStart(std::int64_t tour) const;
    std::int64_t quickRivalWin(int rival, std::int64_t tour, std::int64_t at) const;
    std::vector<QuickRow> quickRows(std::int64_t tour, std::int64_t at) const;
    Json::Value quickRow(const QuickRow& row, std::int64_t bonus, int rank) const;
    void addQuickWin(Player& p, std::int64_t win);
    void settleQuick(Player& p, std::int64_t at);
    testnet::Response quickRanking(Player& p);
    testnet::Response quickLastWin() const;

    // The machines (DemoMachineRoutes.cpp): the player information a machine asks for first, and
    // each machine's spins, history, bought time and double-up turns, found by the words of the
    // request's path.
    void installMachineRoutes();
    using MachineHandler = std::function<testnet::Response(const Machine&, Player&, const testnet::Request&)>;
    // Finds the machine the path's first group names (and its second group the machine's request
    // word, when `byWord`), then the player of the query; a path no machine has gets the server's
    // own 404, as a path without a route.
    Handler forMachine(bool byWord, MachineHandler handler);
    const Machine* machineNamed(const std::string& name) const;
    Seat& seatOf(Player& p, const Machine& machine);
    testnet::Response playerInfo(Player& p);
    testnet::Response spin(const Machine& machine, Player& p, const testnet::Request& r);
    testnet::Response history(const Machine& machine, Player& p);
    testnet::Response buyTime(const Machine& machine, Player& p);
    testnet::Response pools(const Machine& machine, Player& p, const testnet::Request& r);
    testnet::Response doubleUp(Player& p, const testnet::Request& r);
    static Json::Value account(const Player& player);
    // The player's balances, level and lifetime spins, as the login and the player information
    // give them.
    static Json::Value balances(const Player& player);

    static std::int64_t now();

    testnet::LoopbackServer& m_server;
    const std::string m_secret;
    const std::string m_base;
    std::string m_sandboxKey;
    std::vector<Machine> m_machines = machines();  // not changed once installed
    Machine m_script;                              // the script machine's spins; listed apart
    int m_tournamentGame = 0;                     // the game id of the machine that runs it

    std::mutex m_routesMutex;
    std::set<std::string> m_routed;            // paths of the world's own routes
    std::vector<std::regex> m_routedPatterns;  // and the patterns of its pattern routes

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
    std::int64_t m_quickSeconds = 300;
    std::int64_t m_quickStart = 0;
    std::vector<TourRow> m_tourRivals;  // the nine the seed makes; not changed once installed
    DemoCollection m_collection;  // under m_mutex
    DemoDouble m_doubles;         // under m_mutex
};

}  // namespace demo
