/*
 * Runs the shared part of the demo server: it registers handlers, finds the player a request
 * names, checks signatures, words the JSON answers and keeps the clock. A request passes through a
 * logging wrapper to its handler; where the handler was made by forPlayer, the player is looked up
 * and served under one lock, and where it was made by signedBy, the signature is checked first.
 * Settings that the routes are built from, such as the board seed, must be in place before
 * install, which fixes the tournament's times and game and then adds the routes. Registered paths
 * are remembered, so that the other requests can be logged separately.
 */
#include "DemoWorld.h"

#include <atomic>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <utility>

namespace demo {

namespace {

// An empty indentation makes the writer put the whole value on one line.
std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

bool isSecretName(std::string name) {
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "token" || name == "key" || name == "at" || name == "data" || name == "signature";
}

// The request as the demo logs it: the path with the segment after "token" masked, the query with
// the values of secret names masked.
std::string described(const testnet::Request& r) {
    std::string path;
    bool maskNext = false;
    size_t start = 0;
    // The comparison includes the end, so that an empty path or one ending in a slash still gets
    // its last, empty segment and leaves by the break.
    while (start <= r.path.size()) {
        size_t end = r.path.find('/', start);
        if (end == std::string::npos) end = r.path.size();
        const std::string segment = r.path.substr(start, end - start);
        path += maskNext && !segment.empty() ? "***" : segment;
        maskNext = segment == "token";
        if (end == r.path.size()) break;
        path += '/';
        start = end + 1;
    }
    std::string query;
    for (const auto& field : r.query) {
        query += query.empty() ? "?" : "&";
        query += field.first + "=" + (isSecretName(field.first) ? "***" : field.second);
    }
    return r.method + " " + path + query;
}

}  // namespace

// The MD5 of the text as 32 lower-case hex digits, high half of each byte first, or an empty
// string when the digest fails. signatureOk relies on that empty result never matching.
std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

void DemoWorld::setJackpotMax(int points) {
    for (Machine& m : m_machines) {
        // A machine with no maximum is left alone, and the others keep at least 1: a maximum of 0
        // would make later calls skip the machine.
        if (m.jackpotMax > 0) m.jackpotMax = std::max(1, points);
    }
}

void DemoWorld::setJackpotEvery(int spins) {
    for (Machine& m : m_machines) {
        if (m.hasPools) m.jackpotEvery = std::max(0, spins);
    }
}

const std::vector<std::string>& DemoWorld::demoNames() {
    static const std::vector<std::string> names = {"Ada", "Lucky Player", "Quill Fan", "Reel Queen",
                                                   "Demo Dan"};
    return names;
}

DemoWorld::DemoWorld(testnet::LoopbackServer& server, std::string secret, std::string base)
    : m_server(server), m_secret(std::move(secret)), m_base(std::move(base)) {}

namespace {
// How far the world's clock runs ahead of the wall clock.
std::atomic<std::int64_t> g_clockAhead{0};
}  // namespace

// Adds to the lead rather than setting it, so calls add up: 60 and then 30 put the clock 90
// seconds ahead. The lead is shared by every world in the process.
void DemoWorld::moveClock(std::int64_t seconds) {
    g_clockAhead += seconds;
}

std::int64_t DemoWorld::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           g_clockAhead.load();
}

// Remembers the path for logOtherRequests, then registers a wrapper that logs each request with
// its answer's status once the handler has returned.
void DemoWorld::route(const std::string& method, const std::string& path, Handler handler) {
    {
        std::lock_guard<std::mutex> lock(m_routesMutex);
        m_routed.insert(path);
    }
    m_server.on(method, path, [handler](const testnet::Request& r) {
        testnet::Response answer = handler(r);
        std::fprintf(stderr, "demo: %s -> %d\n", described(r).c_str(), answer.status);
        return answer;
    });
}

void DemoWorld::routePattern(const std::string& method, const std::string& pattern, Handler handler) {
    {
        // The routes' own mutex guards just these lists, and is released before the server is
        // called.
        std::lock_guard<std::mutex> lock(m_routesMutex);
        m_routedPatterns.emplace_back(pattern, std::regex::ECMAScript);
    }
    m_server.onPattern(method, pattern, [handler](const testnet::Request& r) {
        testnet::Response answer = handler(r);
        std::fprintf(stderr, "demo: %s -> %d\n", described(r).c_str(), answer.status);
        return answer;
    });
}

// The lock is held from the lookup until the handler returns, so the player cannot change in
// between. A handler run from here must not lock m_mutex again, since the mutex is not recursive;
// globalBoard, which locks it itself, is therefore routed without forPlayer.
testnet::Response DemoWorld::withPlayer(Named named, const testnet::Request& r, const PlayerHandler& handler,
                                        const testnet::Response& unknown) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = namedPlayer(named, r);
    return p ? handler(*p, r) : unknown;
}

testnet::Response DemoWorld::unknownPlayer(Named named) {
    const bool byId = named == Named::PathId || named == Named::QueryId;
    return byId ? error("unknown player") : error("unknown token", 401);
}

DemoWorld::Handler DemoWorld::forPlayer(Named named, PlayerHandler handler) {
    return forPlayer(named, std::move(handler), unknownPlayer(named));
}

DemoWorld::Handler DemoWorld::forPlayer(Named named, PlayerHandler handler, testnet::Response unknown) {
    // The refusal is built once, at registration, and copied for each request that names no
    // player. The handler keeps this world's address, so the world must outlive its use.
    return [this, named, handler = std::move(handler), unknown = std::move(unknown)](const testnet::Request& r) {
        return withPlayer(named, r, handler, unknown);
    };
}

DemoWorld::Handler DemoWorld::signedBy(std::vector<std::string> names, Handler handler) const {
    return [this, names = std::move(names), handler = std::move(handler)](const testnet::Request& r) {
        std::string list;
        // The order of the names is part of the signature: uid 7 and bet 5 give ",uid=7,bet=5",
        // which is hashed after the secret.
        for (const std::string& name : names) list += "," + name + "=" + r.queryValue(name);
        return signatureOk(r.queryValue("key"), list) ? handler(r) : badSignature();
    };
}

DemoWorld::Player* DemoWorld::namedPlayer(Named named, const testnet::Request& r) {
    // A group the pattern did not capture reads as empty, which playerByToken refuses.
    auto group = [&r](size_t i) { return i < r.matches.size() ? r.matches[i] : std::string(); };
    switch (named) {
        case Named::PathToken:
            return playerByToken(group(1));
        case Named::PathId:
            return playerById(group(1));
        case Named::PathIdAndToken: {
            Player* p = playerById(group(1));
            // Without the check for an empty token, a player who holds none would match an empty
            // group.
            return p && !p->token.empty() && p->token == group(2) ? p : nullptr;
        }
        case Named::QueryToken:
            return playerByToken(r.queryValue("token"));
        case Named::QueryId:
            return playerById(r.queryValue("playerId"));
        case Named::MachineQuery: {
            Player* p = playerByToken(r.queryValue("token"));
            // The token finds the player and uid must then agree; it is compared with the player's
            // id, not with the uid field.
            return p && p->id == r.queryValue("uid") ? p : nullptr;
        }
    }
    return nullptr;
}


// Logs the requests whose paths no route of this world covers; the covered ones were logged when
// answered. Just the path is compared, so a known path asked for with another method is not logged
// here.
void DemoWorld::logOtherRequests(const std::vector<testnet::Request>& requests) {
    std::lock_guard<std::mutex> lock(m_routesMutex);
    for (const testnet::Request& r : requests) {
        if (m_routed.count(r.path) != 0) continue;
        if (std::any_of(m_routedPatterns.begin(), m_routedPatterns.end(),
                        [&r](const std::regex& pattern) { return std::regex_match(r.path, pattern); }))
            continue;
        std::fprintf(stderr, "demo: %s%s%s\n", described(r).c_str(), r.range.empty() ? "" : " ",
                     r.range.c_str());
    }
}

bool DemoWorld::signatureOk(const std::string& key, const std::string& list) const {
    // An empty key is refused first, because md5Hex returns an empty string on failure and the two
    // would be equal.
    return !key.empty() && key == md5Hex(m_secret + list);
}

testnet::Response DemoWorld::badSignature() {
    Json::Value v;
    v["status"] = "error";
    v["code"] = 403;
    v["msg"] = "bad signature";
    // The refusal is given twice, as the code in the body and as the HTTP status.
    return testnet::Response::json(compact(v), 403);
}

testnet::Response DemoWorld::error(const std::string& message, int code) {
    Json::Value v;
    v["status"] = "error";
    v["msg"] = message;
    // A code of 0 means none, and the field is left out.
    if (code != 0) v["code"] = code;
    return answer(v);
}

// Takes its own copy, so the status is added, or replaced, without touching the caller's value.
testnet::Response DemoWorld::ok(Json::Value v) {
    v["status"] = "ok";
    return answer(v);
}

testnet::Response DemoWorld::answer(const Json::Value& v) {
    return testnet::Response::json(compact(v));
}

DemoWorld::Player& DemoWorld::newPlayer(const std::string& uid) {
    auto player = std::make_unique<Player>();
    player->id = std::to_string(m_nextId++);
    player->uid = uid;
    player->name = "Guest " + player->id;
    player->credits = m_startingCoins;
    player->nextBonus = now();
    player->nextFreeSpin = now();
    player->gifts = {{1, 5, 10000, false}, {2, 8, 20000, false}, {3, 12, 50000, false}};
    // The reference is taken before the move empties the pointer. It stays valid as the map grows,
    // because the map holds a pointer to the player and not the player itself.
    Player& p = *player;
    m_players[p.id] = std::move(player);
    return p;
}

Json::Value DemoWorld::balances(const Player& player) {
    Json::Value v;
    v["credits"] = Json::Int64(player.credits);
    v["gems"] = Json::Int64(player.gems);
    v["level"] = player.level;
    v["experience"] = Json::Int64(player.experience);
    v["level_max_xp"] = Json::Int64(player.levelMaxXp);
    v["total_lifetime_spins"] = player.spins;
    return v;
}

DemoWorld::Player* DemoWorld::playerById(const std::string& id) {
    auto it = m_players.find(id);
    return it == m_players.end() ? nullptr : it->second.get();
}

DemoWorld::Player* DemoWorld::playerByToken(const std::string& token) {
    // Players without a token hold an empty one, so an empty search would otherwise find one of
    // them.
    if (token.empty()) return nullptr;
    for (auto& entry : m_players) {
        if (entry.second->token == token) return entry.second.get();
    }
    return nullptr;
}

// The routes whose paths name the player: one pattern each, the player found per request, so
// logins add none. A token given up by a later login names no player.
void DemoWorld::install() {
    // The start lies an hour back, so the tournament is already under way. Both times come from
    // the world's clock, so moveClock can bring the end nearer.
    m_tournamentStart = now() - 3600;
    m_tournamentEnd = now() + m_tournamentSeconds;
    for (const Machine& m : m_machines) {
        // The first machine marked for the tournament runs it and later ones are passed over. This
        // must come before installTournamentRoutes, which writes the game's id into its paths.
        if (m.lobby.tournament && m_tournamentGame == 0) m_tournamentGame = m.id;
    }
    m_doubles.setSeed(m_boardSeed);
    installLobbyRoutes();
    installPrizeRoutes();
    // To be run once per world: makeTourRivals appends its nine rivals, so a second run would list
    // them twice.
    installTournamentRoutes();
    installQuickMatchRoutes();
    installMachineRoutes();
}

}  // namespace demo
