#include "DemoWorld.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <sstream>
#include <utility>

#include "DemoArchives.h"
#include "SymbolTiles.h"

namespace demo {

namespace {

constexpr int kZipVersion = 1;
constexpr int kLuaVersion = 1;
constexpr int kBonusCredits = 25000;
constexpr int kBonusSeconds = 600;
const char* const kScriptMachine = "gold";
constexpr int kScriptMachineId = 101;
// The last tournament of Zeus was won by a player of the demo's own, whose picture it serves.
constexpr int kChampionGame = 4;
const char* const kChampionPicture = "/avatars/champion.png";
// Africa runs the demo's one tournament.
constexpr int kTournamentGame = 7;
constexpr int kTournamentId = 1;
constexpr std::int64_t kTournamentJackpot = 50000000;

std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

bool isSecretName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "token" || name == "key" || name == "at" || name == "data" || name == "signature";
}

// The request as the demo logs it: the path with the segment after "token" masked, the query with
// the values of secret names masked.
std::string described(const testnet::Request& r) {
    std::string path;
    bool maskNext = false;
    size_t start = 0;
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

// A day as the tournament server words a period's ends: "DEC 27" (UTC).
std::string dayText(std::int64_t seconds) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm day{};
    gmtime_r(&t, &day);
    return std::string(kMonths[day.tm_mon]) + " " + std::to_string(day.tm_mday);
}

std::string hexToken(std::mt19937& random) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 24; ++i) out += kHex[random() % 16];
    return out;
}

testnet::Response pngAnswer(std::string png) {
    testnet::Response r;
    r.contentType = "image/png";
    r.body = std::move(png);
    return r;
}

// The picture a player's login names, and the n-th the player uploaded.
std::string loginPicture() {
    return tinyPng(64, 64, 90, 160, 90);
}
std::string uploadedPicture(int n) {
    const auto shade = static_cast<unsigned char>(40 * (n % 6));
    return tinyPng(64, 64, 200, shade, static_cast<unsigned char>(255 - shade));
}

}  // namespace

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

const std::vector<std::string>& DemoWorld::demoNames() {
    static const std::vector<std::string> names = {"Ada", "Lucky Player", "Quill Fan", "Reel Queen",
                                                   "Demo Dan"};
    return names;
}

DemoWorld::DemoWorld(testnet::LoopbackServer& server, std::string secret, std::string base)
    : m_server(server), m_secret(std::move(secret)), m_base(std::move(base)) {}

std::int64_t DemoWorld::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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
        std::lock_guard<std::mutex> lock(m_routesMutex);
        m_routedPatterns.emplace_back(pattern, std::regex::ECMAScript);
    }
    m_server.onPattern(method, pattern, [handler](const testnet::Request& r) {
        testnet::Response answer = handler(r);
        std::fprintf(stderr, "demo: %s -> %d\n", described(r).c_str(), answer.status);
        return answer;
    });
}

DemoWorld::Handler DemoWorld::forPlayer(Named named, PlayerHandler handler) {
    const bool byToken = named != Named::PathId;
    return forPlayer(named, std::move(handler),
                     byToken ? error("unknown token", 401) : error("unknown player"));
}

DemoWorld::Handler DemoWorld::forPlayer(Named named, PlayerHandler handler, testnet::Response unknown) {
    return
        [this, named, handler = std::move(handler), unknown = std::move(unknown)](const testnet::Request& r) {
            std::lock_guard<std::mutex> lock(m_mutex);
            Player* p = namedPlayer(named, r);
            return p ? handler(*p, r) : unknown;
        };
}

DemoWorld::Player* DemoWorld::namedPlayer(Named named, const testnet::Request& r) {
    auto group = [&r](size_t i) { return i < r.matches.size() ? r.matches[i] : std::string(); };
    switch (named) {
        case Named::PathToken:
            return playerByToken(group(1));
        case Named::PathId:
            return playerById(group(1));
        case Named::PathIdAndToken: {
            Player* p = playerById(group(1));
            return p && !p->token.empty() && p->token == group(2) ? p : nullptr;
        }
        case Named::QueryToken:
            return playerByToken(r.queryValue("token"));
        case Named::MachineQuery: {
            Player* p = playerByToken(r.queryValue("token"));
            return p && p->id == r.queryValue("uid") ? p : nullptr;
        }
    }
    return nullptr;
}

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
    return !key.empty() && key == md5Hex(m_secret + list);
}

testnet::Response DemoWorld::badSignature() {
    Json::Value v;
    v["status"] = "error";
    v["code"] = 403;
    v["msg"] = "bad signature";
    return testnet::Response::json(compact(v), 403);
}

testnet::Response DemoWorld::error(const std::string& message, int code) {
    Json::Value v;
    v["status"] = "error";
    v["msg"] = message;
    if (code != 0) v["code"] = code;
    return testnet::Response::json(compact(v));
}

testnet::Response DemoWorld::ok(Json::Value answer) {
    answer["status"] = "ok";
    return testnet::Response::json(compact(answer));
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
    Player& p = *player;
    m_players[p.id] = std::move(player);
    return p;
}

DemoWorld::Player* DemoWorld::playerById(const std::string& id) {
    auto it = m_players.find(id);
    return it == m_players.end() ? nullptr : it->second.get();
}

DemoWorld::Player* DemoWorld::playerByToken(const std::string& token) {
    if (token.empty()) return nullptr;
    for (auto& entry : m_players) {
        if (entry.second->token == token) return entry.second.get();
    }
    return nullptr;
}

// The routes whose paths name the player: one pattern each, the player found per request, so
// logins add none. A token given up by a later login names no player.
void DemoWorld::installPlayerRoutes() {
    using R = const testnet::Request&;
    routePattern("GET", R"(/user/getUserInfo/playerId/(\d+)/token/([^/]+))",
                 forPlayer(Named::PathIdAndToken, [](Player& p, R) {
                     Json::Value v;
                     v["credits"] = Json::Int64(p.credits);
                     v["playerId"] = Json::Int64(std::stoll(p.id));
                     v["name"] = p.name;
                     return ok(v);
                 }));
    routePattern("GET",
                 "/tour/leaderboards/lastrank/game/" + std::to_string(kTournamentGame) + R"(/player/(\d+))",
                 forPlayer(Named::PathId, [this](Player& p, R) { return lastRank(p); }));
    routePattern("POST", R"(/avatars/upload/token/([^/]+))",
                 forPlayer(Named::PathToken, [this](Player& p, R r) { return avatarUpload(p, r); }));
    // The name change takes the demo's names only; any other gets 404, and the game keeps the old name.
    std::string names;
    for (const std::string& name : demoNames()) names += (names.empty() ? "" : "|") + name;
    routePattern("GET", R"(/user/updateName/token/([^/]+)/name/()" + names + ")",
                 forPlayer(Named::PathToken, [](Player& p, R r) {
                     p.name = r.matches[2];
                     Json::Value v;
                     v["name"] = p.name;
                     return ok(v);
                 }));
    // The picture the login names, until the player uploads one, and each uploaded one from then
    // on, in a shade of its own.
    const testnet::Response noPicture = testnet::Response::text("no such picture", 404);
    routePattern("GET", R"(/avatars/(\d+)\.png)",
                 forPlayer(
                     Named::PathId, [](Player&, R) { return pngAnswer(loginPicture()); }, noPicture));
    routePattern("GET", R"(/avatars/(\d+)_(\d+)\.png)",
                 forPlayer(
                     Named::PathId,
                     [noPicture](Player& p, R r) {
                         const std::string& version = r.matches[2];
                         const int n = version.size() <= 6 ? std::stoi(version) : 0;
                         if (n < 1 || n > p.avatarVersion) return noPicture;
                         return pngAnswer(uploadedPicture(n));
                     },
                     noPicture));
}

Json::Value DemoWorld::loginAnswer(Player& player) {
    std::mt19937 random(m_seed++);
    player.token = hexToken(random);
    Json::Value v;
    v["playerId"] = Json::Int64(std::stoll(player.id));
    v["credits"] = Json::Int64(player.credits);
    v["gems"] = Json::Int64(player.gems);
    v["level"] = player.level;
    v["experience"] = Json::Int64(player.experience);
    v["level_max_xp"] = Json::Int64(player.levelMaxXp);
    v["total_lifetime_spins"] = player.spins;
    v["name"] = player.name;
    v["token"] = player.token;
    v["avatar"] = m_base + "/avatars/" + player.id + ".png";
    v["avatar_view_srv"] = m_base + "/avatars/";
    v["avatar_upload_srv"] = m_base + "/avatars/upload";
    v["app"]["version_available"] = 622;
    v["app"]["version_must_last"] = 600;
    v["app"]["update_url"] = m_base + "/update";
    v["rate_freq"] = 5;
    v["tour_api_secure"] = m_base + "/tour";
    v["classic_slots_api_secure"] = m_base + "/api";
    v["pays"] = Json::Value(Json::arrayValue);
    v["applovin_rate"] = 0;
    v["rate_config"]["rate_freq"] = 5;
    v["rate_config"]["rate_type"] = 1;
    v["rate_config"]["rate_limit"] = 50;
    v["config"]["applovin_interval"] = 30;
    v["config"]["show_tapjoy"] = 0;
    Json::Value fyber;
    fyber["id"] = "FYBER";
    fyber["rate"] = 100;
    fyber["click"] = 0;
    fyber["active"] = 0;
    fyber["show_offer_wall"] = true;
    v["frees"].append(fyber);
    return v;
}

testnet::Response DemoWorld::guestLogin(const testnet::Request& r) {
    const std::string uid = r.formValue("uid");
    if (!signatureOk(r.formValue("key"), ",uid=" + uid + ",appVer=" + r.formValue("appVer") +
                                             ",device=" + r.formValue("device"))) {
        return badSignature();
    }
    if (uid.empty()) return error("no device id");
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* player = playerById(r.formValue("playerId"));
    if (!player) {
        auto known = m_guests.find(uid);
        player = known != m_guests.end() ? playerById(known->second) : nullptr;
    }
    if (!player) player = &newPlayer(uid);
    m_guests[uid] = player->id;
    return ok(loginAnswer(*player));
}

testnet::Response DemoWorld::facebookLogin(const testnet::Request& r) {
    if (!signatureOk(r.queryValue("key"),
                     ",appVer=" + r.queryValue("appVer") + ",device=" + r.queryValue("device"))) {
        return badSignature();
    }
    const std::string at = r.queryValue("at");
    // An access token the demo calls refused, to reach the login scene's retry.
    if (at.empty() || at == "refused") return error("facebook refused the token", 190);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto known = m_facebook.find(at);
    Player* player = known != m_facebook.end() ? playerById(known->second) : nullptr;
    if (!player) {
        player = &newPlayer(r.queryValue("uid"));
        player->name = "Facebook " + player->id;
    }
    m_facebook[at] = player->id;
    return ok(loginAnswer(*player));
}

testnet::Response DemoWorld::collectBonus(const testnet::Request& r) {
    const std::string id = r.queryValue("playerId");
    if (!signatureOk(r.queryValue("key"), ",playerId=" + id)) return badSignature();
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = playerById(id);
    if (!p) return error("unknown player");
    const std::int64_t t = now();
    Json::Value v;
    if (t < p->nextBonus) {
        Json::Value e;
        e["status"] = "error";
        e["msg"] = "the bonus is not ready";
        e["secondsLeft"] = Json::Int64(p->nextBonus - t);
        return testnet::Response::json(compact(e));
    }
    p->credits += kBonusCredits;
    p->tickets += 1;
    p->nextBonus = t + kBonusSeconds;
    v["secondsLeft"] = kBonusSeconds;
    v["credits_to_award"] = kBonusCredits;
    v["tickets_to_award"] = 1;
    v["newCredits"] = Json::Int64(p->credits);
    v["newTickets"] = Json::Int64(p->tickets);
    return ok(v);
}

namespace {

// What each store product of the lobby configuration credits: coins (offer and bonus) and gems.
struct Product {
    const char* id;
    std::int64_t coins;
    std::int64_t gems;
};
const Product kProducts[] = {
    {"com.tamberline.quillhaven.first.000001", 500300, 10},
    {"com.tamberline.quillhaven.coins.000001", 200010, 0},
    {"com.tamberline.quillhaven.coins.000002", 1200030, 10},
    {"com.tamberline.quillhaven.coins.000003", 3000050, 30},
    {"com.tamberline.quillhaven.gems.000001", 0, 50},
    {"com.tamberline.quillhaven.gems.000002", 0, 130},
    {"com.tamberline.quillhaven.happy.000001", 2500200, 20},
    {"com.tamberline.quillhaven.happy.000002", 6000300, 50},
};

std::string hmacBase64(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length))
        return std::string();
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), digest, static_cast<int>(length));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

}  // namespace

// The store's purchase verification: a receipt the sandbox store signed with this run's key is
// credited once; a receipt seen before, signed otherwise or of an unknown product is refused.
testnet::Response DemoWorld::verifyPurchase(const testnet::Request& r) {
    const std::string id = r.queryValue("playerId");
    const std::string data = r.queryValue("data");
    const std::string signature = r.queryValue("signature");
    if (!signatureOk(r.queryValue("key"), ",playerId=" + id + ",data=" + data + ",signature=" + signature))
        return badSignature();
    if (m_sandboxKey.empty() || signature.empty() || hmacBase64(m_sandboxKey, data) != signature)
        return error("the receipt is not the sandbox store's");
    Json::Value receipt;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream in(data);
    if (!Json::parseFromStream(reader, in, &receipt, &errors) || !receipt.isObject() ||
        !receipt["orderId"].isString() || !receipt["productId"].isString())
        return error("the receipt is not readable");
    const std::string order = receipt["orderId"].asString();
    const std::string productId = receipt["productId"].asString();
    const Product* product = nullptr;
    for (const Product& p : kProducts)
        if (productId == p.id) product = &p;
    if (!product) return error("no such product");
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = playerById(id);
    if (!p) return error("unknown player");
    if (!m_orders.insert(order).second) return error("the receipt was credited before");
    p->credits += product->coins;
    p->gems += product->gems;
    Json::Value v;
    v["newCredits"] = Json::Int64(p->credits);
    v["newGems"] = Json::Int64(p->gems);
    v["newTickets"] = Json::Int64(p->tickets);
    v["sku"] = productId;
    return ok(v);
}

testnet::Response DemoWorld::timeUntilBonus(const testnet::Request& r) {
    const std::string id = r.queryValue("playerId");
    if (!signatureOk(r.queryValue("key"), ",playerId=" + id)) return badSignature();
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = playerById(id);
    if (!p) return error("unknown player");
    Json::Value v;
    v["seconds"] = Json::Int64(std::max<std::int64_t>(0, p->nextBonus - now()));
    v["credits_to_award"] = kBonusCredits;
    v["bonus_level"] = 1;
    v["msg_count"] = 0;
    return ok(v);
}

testnet::Response DemoWorld::lobbyConfiguration() {
    const std::int64_t t = now();
    Json::Value v;
    v["server_time"] = Json::Int64(t);
    v["happy_begin_time"] = Json::Int64(t - 600);
    v["happy_end_time"] = Json::Int64(t + 3000);
    v["support_notification"] = true;
    v["is_pay_user"] = false;
    v["show_free"] = true;
    v["update_rate_version"] = 622;
    auto offer = [](const std::string& id, int coins, int gems, int tickets, int bonus, const char* cost,
                    double price, bool isDefault) {
        Json::Value o;
        o["id"] = "com.tamberline.quillhaven." + id;
        o["coin"] = coins;
        o["gem"] = gems;
        o["ticket"] = tickets;
        o["bonus"] = bonus;
        o["cost"] = cost;
        o["price"] = price;
        o["isdefault"] = isDefault ? 1 : 0;
        return o;
    };
    Json::Value& pays = v["pays"];
    pays["first_list"].append(offer("first.000001", 500000, 10, 2, 300, "$0.99", 0.99, false));
    pays["coins_list"].append(offer("coins.000001", 200000, 0, 0, 10, "$1.99", 1.99, false));
    pays["coins_list"].append(offer("coins.000002", 1200000, 10, 2, 30, "$9.99", 9.99, true));
    pays["coins_list"].append(offer("coins.000003", 3000000, 30, 5, 50, "$19.99", 19.99, false));
    pays["gems_list"].append(offer("gems.000001", 0, 50, 0, 0, "$4.99", 4.99, true));
    pays["gems_list"].append(offer("gems.000002", 0, 120, 0, 10, "$9.99", 9.99, false));
    pays["happy_time_list"].append(offer("happy.000001", 2500000, 20, 5, 200, "$9.99", 9.99, true));
    pays["happy_time_list"].append(offer("happy.000002", 6000000, 50, 10, 300, "$19.99", 19.99, false));
    Json::Value ad;
    ad["img"] = "ad_coins.png";
    ad["image_url"] = m_base + "/ads/ad_coins.png";
    ad["id"] = "com.tamberline.quillhaven.coins.000002";
    v["secure_ads"].append(ad);
    Json::Value free;
    free["img"] = "free_fyber.png";
    free["image_url"] = m_base + "/ads/free_fyber.png";
    free["type"] = "FYBER";
    v["secure_free_ads"].append(free);
    v["show_free_ad"] = true;
    v["tbxQuickMatch"] = true;
    v["tbxQuickNotification"] = true;

    Json::Value& games = v["games"];
    for (const Machine& m : machines()) {
        Json::Value g;
        g["id"] = m.id;
        g["name"] = m.name;
        g["display_name"] = m.displayName;
        // A new player (level 8) finds Africa, Egypt and the first four machines open, the rest
        // locked; Knight opens for the new player too, so the demo reaches its held reels.
        g["level_restriction"] = m.id == 7 || m.id == 5 ? 0 : m.id * 2;
        if (m.id == 6) g["level_restriction"] = 4;
        g["player_owned"] = 0;
        g["tour"] = m.id == 7 ? 1 : 0;
        g["satellite"] = 0;
        g["is_new"] = m.id >= 19;
        g["is_feature"] = m.id == 7 || m.id == 5;
        g["is_high_roller"] = m.id == 20;
        g["zip_version"] = kZipVersion;
        g["available_version"] = 600;
        g["maintenance"] = false;
        g["icon_name"] = m.name;
        g["is_lua"] = false;
        g["secure_zip_url"] = m_base + "/zip/" + m.name + ".zip";
        g["secure_url"] = m_base + "/games/" + m.name;
        g["jackpot"] = Json::Int64(1000000000LL + 10000000LL * m.id);
        if (m.id == kChampionGame) {
            Json::Value& champion = g["champion"];
            champion["playerId"] = "90001";
            champion["gameId"] = kChampionGame;
            champion["tournamentId"] = 3;
            champion["avatarId"] = m_base + kChampionPicture;
            champion["playerName"] = "Reel Queen";
        }
        if (m.id == 7) {
            Json::Value& tour = g["tournament"];
            tour["gameId"] = kTournamentGame;
            tour["tournamentId"] = kTournamentId;
            tour["jackpot"] = Json::Int64(kTournamentJackpot);
            tour["rewarded"] = false;
            tour["endTime"] = Json::Int64(m_tournamentEnd);
            tour["ended"] = tournamentEnded();
            tour["startTime"] = Json::Int64(m_tournamentStart);
            tour["serverTime"] = Json::Int64(t);
        }
        games.append(g);
    }
    Json::Value lua;
    lua["id"] = kScriptMachineId;
    lua["name"] = kScriptMachine;
    lua["display_name"] = "Gold Rush";
    lua["level_restriction"] = 0;
    lua["player_owned"] = 0;
    lua["tour"] = 0;
    lua["satellite"] = 0;
    lua["is_new"] = true;
    lua["is_feature"] = false;
    lua["is_high_roller"] = false;
    lua["zip_version"] = kZipVersion;
    lua["lua_version"] = kLuaVersion;
    lua["available_version"] = 622;
    lua["maintenance"] = false;
    lua["icon_name"] = kScriptMachine;
    lua["is_lua"] = true;
    lua["secure_lua_code_zip"] = m_base + "/lua/" + std::string(kScriptMachine) + "lua.zip";
    lua["secure_zip_url"] = m_base + "/zip/" + std::string(kScriptMachine) + ".zip";
    lua["secure_url"] = m_base + "/games/" + std::string(kScriptMachine);
    games.append(lua);
    return ok(v);
}

Json::Value DemoWorld::wheelValues() const {
    Json::Value values(Json::arrayValue);
    for (int i = 1; i <= 16; ++i) values.append(1000 * i);
    return values;
}

testnet::Response DemoWorld::wheelConfiguration(Player& p) {
    const std::int64_t t = now();
    Json::Value v;
    Json::Value& result = v["result"];
    result["roullete"] = wheelValues();
    for (int wheel = 1; wheel <= 6; ++wheel) {
        Json::Value values(Json::arrayValue);
        for (int i = 1; i <= 16; ++i) values.append(Json::Int64(100000LL * wheel * i));
        result["dollar_roulletes"].append(values);
    }
    result["free_roulette"] = t >= p.nextFreeSpin;
    result["nextFreeTime"] = Json::Int64(p.nextFreeSpin);
    result["currentTime"] = Json::Int64(t);
    return ok(v);
}

testnet::Response DemoWorld::wheelSpin(Player& p) {
    const std::int64_t t = now();
    if (t < p.nextFreeSpin) return error("no free spin yet");
    // The wheel counts its petals from 1 at the pointer: stop k pays the value of petal k - 1.
    const int stop = 1 + static_cast<int>(m_seed++ % 16);
    const std::int64_t reward = wheelValues()[stop - 1].asInt64();
    p.credits += reward;
    p.nextFreeSpin = t + 24 * 3600;
    Json::Value v;
    Json::Value& result = v["result"];
    result["roulleteResult"]["stopIndex"] = stop;
    result["roulleteResult"]["reward"] = Json::Int64(reward);
    result["newCredits"] = Json::Int64(p.credits);
    result["currentTime"] = Json::Int64(t);
    result["nextTime"] = Json::Int64(p.nextFreeSpin);
    return ok(v);
}

testnet::Response DemoWorld::giftList(Player& p) {
    Json::Value v;
    v["gifts"] = Json::Value(Json::arrayValue);
    int aim = 0;
    for (const Gift& g : p.gifts) {
        Json::Value e;
        e["gift_id"] = g.id;
        e["level"] = g.level;
        e["bonus"] = g.bonus;
        e["is_collected"] = g.collected;
        v["gifts"].append(e);
        if (!g.collected && aim == 0) aim = g.level;
    }
    v["aim_level"] = aim;
    return ok(v);
}

testnet::Response DemoWorld::giftCollect(Player& p) {
    Gift* open = nullptr;
    for (Gift& g : p.gifts) {
        if (!g.collected && g.level <= p.level) {
            open = &g;
            break;
        }
    }
    if (!open) return error("no gift to open");
    open->collected = true;
    p.credits += open->bonus;
    Json::Value v;
    v["gifts"] = Json::Value(Json::arrayValue);
    for (const Gift& g : p.gifts) {
        Json::Value e;
        e["gift_id"] = g.id;
        e["level"] = g.level;
        e["bonus"] = g.bonus;
        e["is_collected"] = g.collected;
        v["gifts"].append(e);
    }
    v["credits"] = Json::Int64(p.credits);
    return ok(v);
}

testnet::Response DemoWorld::tournamentInfo(Player& p) {
    const std::int64_t t = now();
    Json::Value v;
    if (tournamentEnded()) {
        // Whoever asks has won: the demo shows every player the champion's side of the lobby.
        v["tournamentStatus"] = 2;
        Json::Value& champion = v["championFeature"]["champion"];
        champion["playerId"] = p.id;
        champion["gameId"] = kTournamentGame;
        champion["tournamentId"] = kTournamentId;
        champion["avatarId"] = m_base + "/avatars/" + p.id + ".png";
        champion["playerName"] = p.name;
        return ok(v);
    }
    v["tournamentStatus"] = 1;
    Json::Value& tour = v["inProgressFeature"]["tournament"];
    tour["gameId"] = kTournamentGame;
    tour["tournamentId"] = kTournamentId;
    tour["jackpot"] = Json::Int64(kTournamentJackpot);
    tour["rewarded"] = false;
    tour["endTime"] = Json::Int64(m_tournamentEnd);
    tour["ended"] = false;
    tour["startTime"] = Json::Int64(m_tournamentStart);
    tour["serverTime"] = Json::Int64(t);
    return ok(v);
}

// The player's place in Africa's finished tournament: first, with the whole jackpot, which the
// server credits once.
testnet::Response DemoWorld::lastRank(Player& p) {
    if (!tournamentEnded()) return error("the tournament has not ended", 1005);
    if (!p.tournamentPrizePaid) {
        p.tournamentPrizePaid = true;
        p.credits += kTournamentJackpot;
    }
    Json::Value v;
    Json::Value& rank = v["rank"];
    rank["tournamentId"] = kTournamentId;
    rank["playerId"] = p.id;
    rank["playerName"] = p.name;
    rank["avatarId"] = m_base + "/avatars/" + p.id + ".png";
    rank["totalWinnings"] = Json::Int64(5000000);
    rank["rank"] = 1;
    rank["prize"] = Json::Int64(kTournamentJackpot);
    rank["startTime"] = dayText(m_tournamentStart);
    rank["endTime"] = dayText(m_tournamentEnd);
    rank["gameId"] = kTournamentGame;
    return ok(v);
}

// A new picture for the player: the upload must carry the player's own file part; the answer names a
// new address, served from then on as a small picture in a shade of its own (installPlayerRoutes).
testnet::Response DemoWorld::avatarUpload(Player& p, const testnet::Request& r) {
    const testnet::UploadedFile* picture = nullptr;
    for (const testnet::UploadedFile& f : r.files) {
        if (f.name == "file_" + p.id) picture = &f;
    }
    if (!picture || picture->content.empty()) return error("no picture in the upload");
    ++p.avatarVersion;
    const std::string path = "/avatars/" + p.id + "_" + std::to_string(p.avatarVersion) + ".png";
    Json::Value v;
    v["avatar"] = m_base + path;
    return ok(v);
}

testnet::Response DemoWorld::errorLog(const testnet::Request& r) {
    std::fprintf(stderr, "demo: an error log of %zu bytes arrived\n", r.formValue("log").size());
    return ok(Json::Value(Json::objectValue));
}

// What a machine asks for before its history: the player's balances, level and bets, signed.
testnet::Response DemoWorld::playerInfo(const testnet::Request& r) {
    const std::string id = r.queryValue("playerId");
    const std::string game = r.queryValue("gameId");
    if (!signatureOk(r.queryValue("key"), ",playerId=" + id + ",gameId=" + game)) return badSignature();
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = playerById(id);
    if (!p) return error("unknown player");
    Json::Value v;
    v["credits"] = Json::Int64(p->credits);
    v["gems"] = Json::Int64(p->gems);
    v["level"] = p->level;
    v["experience"] = Json::Int64(p->experience);
    v["level_max_xp"] = Json::Int64(p->levelMaxXp);
    v["total_lifetime_spins"] = p->spins;
    v["leveled_up"] = false;
    v["default_denomination"] = betRange().front();
    for (int bet : betRange()) v["denominations"].append(bet);
    v["games"] = Json::Value(Json::arrayValue);
    return ok(v);
}

Json::Value DemoWorld::account(const Player& player) {
    Json::Value a;
    a["credits"] = Json::Int64(player.credits);
    a["exp"] = Json::Int64(player.experience);
    a["level"] = player.level;
    a["level_up_xp"] = Json::Int64(player.levelMaxXp);
    a["is_level_up"] = false;
    a["level_up_bonus"] = 0;
    return a;
}

namespace {

// A bet per line as the machine sends it: plain decimal digits, nothing else.
int betValue(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    return std::stoi(text);
}

Json::Value betList() {
    Json::Value bets(Json::arrayValue);
    for (int bet : betRange()) bets.append(bet);
    return bets;
}

}  // namespace

// A spin costs the bet per line times the machine's lines and earns as much experience, which may
// raise the player's level (its bonus credited at once); the board is drawn from the player's own
// stream of boards for that machine, and the answer names the win sizes the win reached.
testnet::Response DemoWorld::spin(const Machine& machine, Player& p, const testnet::Request& r) {
    const int bet = betValue(r.queryValue("bet"));
    const std::vector<int>& bets = betRange();
    if (std::find(bets.begin(), bets.end(), bet) == bets.end()) return error("no such bet");
    // Free spins play at the bet that won them and cost nothing.
    FreeSpins& free = p.freeSpins[machine.id];
    const int played = freeSpinBet(free, bet);
    const std::int64_t totalBet =
        static_cast<std::int64_t>(played) * static_cast<std::int64_t>(machine.lines.size());
    const std::int64_t cost = free.running() ? 0 : totalBet;
    if (cost > p.credits) return error("not enough coins");

    auto stream = p.boards.find(machine.id);
    if (stream == p.boards.end()) {
        std::seed_seq seed{m_boardSeed, static_cast<std::uint32_t>(std::stoll(p.id)),
                           static_cast<std::uint32_t>(machine.id)};
        stream = p.boards.emplace(machine.id, std::mt19937(seed)).first;
    }
    Board board = drawBoard(machine, stream->second);
    // In free spins the held reels are wild before the wins are counted.
    std::vector<int>& held = p.heldReels[machine.id];
    const bool holding = machine.holdsWildReels && m_freeSpins && free.running();
    const std::vector<int> heldNow = holding ? holdWildReels(machine, board, held) : std::vector<int>();
    const Json::Value collection =
        m_collection.spin(machine, p.id, board, stream->second, played, p.gems, p.tickets, now());
    Json::Value records = machine.records ? machine.records(machine, board, played, stream->second)
                                          : Json::Value(Json::arrayValue);
    if (records.empty()) records.append(spinRecord(machine, board, played));
    // The wins, the free spins, the tickets and the saved state are the last record's.
    Json::Value& record = records[records.size() - 1];
    DemoCollection::markTickets(machine, board, record);
    if (holding) {
        Json::Value& list = record["hold_columns"] = Json::Value(Json::arrayValue);
        for (int reel : heldNow) list.append(reel);
    }
    const Json::Value freeMembers = m_freeSpins ? settleFreeSpins(machine, free, record, played, totalBet)
                                                : Json::Value(Json::objectValue);
    if (!free.running()) held.clear();
    const std::int64_t win = record["win"].asInt64();
    Level level{p.level, p.experience, p.levelMaxXp};
    const std::int64_t levelBonus = addExperience(level, cost);
    p.level = level.level;
    p.experience = level.experience;
    p.levelMaxXp = level.goal;
    p.credits += win - cost + levelBonus;
    ++p.spins;
    p.lastSpins[machine.id] = {record, played};
    m_doubles.newSpin(p.id, machine.id, win);

    Json::Value v;
    Json::Value& result = v["result"];
    result["account"] = account(p);
    if (levelBonus > 0) {
        result["account"]["is_level_up"] = true;
        result["account"]["level_up_bonus"] = Json::Int64(levelBonus);
    }
    result["bet_range"] = betList();
    result["bet"] = played;
    result["data"] = records;
    result["win_free"] = false;
    result["win_more_free"] = false;
    for (const std::string& name : freeMembers.getMemberNames()) result[name] = freeMembers[name];
    result["win_type"] = winTypes(win, totalBet);
    if (!collection.isNull()) result["collection"] = collection;
    return ok(v);
}

// The machine's saved state: its last spin, so the machine opens on the board it was left with.
testnet::Response DemoWorld::history(const Machine& machine, Player& p) {
    Json::Value v;
    Json::Value& result = v["result"];
    result["account"] = account(p);
    result["bet_range"] = betList();
    result["data"] = Json::Value(Json::arrayValue);
    auto last = p.lastSpins.find(machine.id);
    if (last != p.lastSpins.end()) {
        result["data"].append(last->second.record);
        result["bet"] = last->second.bet;
    }
    result["win_free"] = false;
    result["win_more_free"] = false;
    const Json::Value collection = m_collection.state(machine, p.id, p.gems, p.tickets, now());
    if (!collection.isNull()) result["collection"] = collection;
    return ok(v);
}

// More time for the collection event, paid in gems: the event's new state beside the gems left.
testnet::Response DemoWorld::buyTime(const Machine& machine, Player& p) {
    Json::Value v;
    v["result"]["collection"] = m_collection.buyTime(machine, p.id, p.gems, p.tickets, now());
    if (v["result"]["collection"].isNull()) return error("no time to buy");
    v["current_gems"] = Json::Int64(p.gems);
    return ok(v);
}

// A turn of the double-up game on the player's last win on the machine the query names.
testnet::Response DemoWorld::doubleUp(Player& p, const testnet::Request& r) {
    DemoDouble::Turn turn =
        m_doubles.play(p.id, betValue(r.queryValue("gameid")), betValue(r.queryValue("type")),
                       r.queryValue("usegem") == "1", p.credits, p.gems);
    if (!turn.ok) return error(turn.error);
    Json::Value v;
    v["result"] = turn.result;
    return ok(v);
}

void DemoWorld::install() {
    using R = const testnet::Request&;
    m_tournamentStart = now() - 3600;
    m_tournamentEnd = now() + m_tournamentSeconds;
    m_doubles.setSeed(m_boardSeed);
    route("POST", "/player/create", [this](R r) { return guestLogin(r); });
    route("GET", "/player/login_facebook_mobile", [this](R r) { return facebookLogin(r); });
    route("GET", "/player/collectbonus", [this](R r) { return collectBonus(r); });
    route("GET", "/player/gettimeuntilbonus", [this](R r) { return timeUntilBonus(r); });
    route("POST", "/records/upclientlog", [this](R r) { return errorLog(r); });
    route("GET", "/pay/verifyGooglePayReskin", [this](R r) { return verifyPurchase(r); });
    using P = Player&;
    route("GET", "/api/app/lobbyConfigure.reskin",
          forPlayer(Named::QueryToken, [this](P, R) { return lobbyConfiguration(); }));
    route("GET", "/api/app/roullete.getRoullete",
          forPlayer(Named::QueryToken, [this](P p, R) { return wheelConfiguration(p); }));
    route("GET", "/api/app/roullete.spin",
          forPlayer(Named::QueryToken, [this](P p, R) { return wheelSpin(p); }));
    route("GET", "/api/app/mysteryGift.getMysteryGift",
          forPlayer(Named::QueryToken, [this](P p, R) { return giftList(p); }));
    route("GET", "/api/app/mysteryGift.collectGift",
          forPlayer(Named::QueryToken, [this](P p, R) { return giftCollect(p); }));
    route("GET", "/api/app/lobby.getTournamentInfo",
          forPlayer(Named::QueryToken, [this](P p, R) { return tournamentInfo(p); }));
    route("GET", "/player/playerinfo", [this](R r) { return playerInfo(r); });
    for (const Machine& m : machines()) {
        const Machine* machine = &m;
        const std::string app = "/games/" + m.name + "/app/" + m.name;
        route("GET", app + ".spin",
              forPlayer(Named::MachineQuery, [this, machine](P p, R r) { return spin(*machine, p, r); }));
        route("GET", app + ".gethistory",
              forPlayer(Named::MachineQuery, [this, machine](P p, R) { return history(*machine, p); }));
        route("GET", "/games/" + m.name + "/app/buyTime",
              forPlayer(Named::MachineQuery, [this, machine](P p, R) { return buyTime(*machine, p); }));
        route("GET", "/games/" + m.name + "/app/double",
              forPlayer(Named::MachineQuery, [this](P p, R r) { return doubleUp(p, r); }));
    }
    installPlayerRoutes();

    for (const Machine& m : machines())
        m_server.serveBytes("/zip/" + m.name + ".zip", machineArchive(m.name, kZipVersion));
    m_server.serveBytes("/zip/" + std::string(kScriptMachine) + ".zip",
                        machineArchive(kScriptMachine, kZipVersion));
    m_server.serveBytes("/lua/" + std::string(kScriptMachine) + "lua.zip",
                        scriptMachineArchive(kScriptMachine, kLuaVersion));
    m_server.serveBytes("/ads/ad_coins.png", tinyPng(64, 32, 220, 180, 30));
    m_server.serveBytes("/ads/free_fyber.png", tinyPng(64, 32, 30, 120, 220));
    m_server.serveBytes(kChampionPicture, symbolTilePng("RQ", 64, 64));
}

}  // namespace demo
