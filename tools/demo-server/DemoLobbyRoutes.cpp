// The lobby's routes: the logins, the lobby configuration with the machines' entries and the files
// it names, the player's name and picture, the error log and the store's purchase verification.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <utility>

#include "DemoArchives.h"
#include "DemoWorld.h"
#include "GoldScript.h"

namespace demo {

namespace {

// Goes both into the archives built in installLobbyRoutes and into the "zip_version" of the lobby
// entries, so what is announced and what is served change together.
constexpr int kZipVersion = 1;
constexpr int kLuaVersion = 1;
// The archive paths, the icon name and the addresses in the lobby entry are all built from this
// name, so they move together when it changes.
const char* const kScriptMachine = "gold";
constexpr int kScriptMachineId = 101;

// Gives 24 hex digits. The generator's 2^32 values divide evenly by 16, so the remainder favours
// no digit.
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
// n % 6 keeps the shade between 0 and 200, inside an unsigned char. Upload 1 gets 40 and 215 as
// its last two colour values, and upload 7 gets the same again.
std::string uploadedPicture(int n) {
    const auto shade = static_cast<unsigned char>(40 * (n % 6));
    return tinyPng(64, 64, 200, shade, static_cast<unsigned char>(255 - shade));
}

// What each store product of the lobby configuration credits: coins (offer and bonus) and gems.
struct Product {
    const char* id;
    std::int64_t coins;
    std::int64_t gems;
};
// These ids and amounts must follow the offers in lobbyConfiguration, with each bonus already
// added: 500000 coins and a bonus of 300 make 500300, and 120 gems with a bonus of 10 make 130. An
// offer without a row here is refused by verifyPurchase as an unknown product.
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

// The base64 text of the HMAC-SHA256 of `data`. It is empty when the digest can't be made, which
// verifyPurchase never takes for a match because it refuses an empty signature first.
std::string hmacBase64(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length))
        return std::string();
    // Base64 writes four characters for every three bytes begun, and EVP_EncodeBlock adds a
    // closing zero byte. A 32-byte digest needs 4 * 11 = 44 characters, so 45 bytes are reserved.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), digest, static_cast<int>(length));
    // The count returned leaves out the closing zero byte, so the resize cuts it off; otherwise it
    // would stay in the string and spoil the comparison.
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

}  // namespace

// The routes whose paths name the player are one pattern each, the player found per request, so
// logins add none. A token given up by a later login names no player.
void DemoWorld::installLobbyRoutes() {
    m_script = scriptMachine(kScriptMachineId, kScriptMachine);
    using R = const testnet::Request&;
    using P = Player&;
    // Not wrapped in signedBy: guestLogin checks the signature itself, over form fields.
    route("POST", "/player/create", [this](R r) { return guestLogin(r); });
    route("GET", "/player/login_facebook_mobile",
          signedBy({"appVer", "device"}, [this](R r) { return facebookLogin(r); }));
    // The token only has to name a player; the configuration takes nothing from that player.
    route("GET", "/api/app/lobbyConfigure.reskin",
          forPlayer(Named::QueryToken, [this](P, R) { return lobbyConfiguration(); }));
    // Only the log's size is printed, and the answer is an empty object whatever was sent.
    route("POST", "/records/upclientlog", [](R r) {
        std::fprintf(stderr, "demo: an error log of %zu bytes arrived\n", r.formValue("log").size());
        return ok(Json::Value(Json::objectValue));
    });
    route("GET", "/pay/verifyGooglePayReskin",
          signedBy({"playerId", "data", "signature"}, [this](R r) { return verifyPurchase(r); }));
    routePattern("GET", R"(/user/getUserInfo/playerId/(\d+)/token/([^/]+))",
                 forPlayer(Named::PathIdAndToken, [this](P p, R) {
                     // Runs before the credits are read, so that any change it makes to them is in
                     // this answer.
                     settleQuick(p, now());
                     Json::Value v;
                     v["credits"] = Json::Int64(p.credits);
                     v["playerId"] = Json::Int64(std::stoll(p.id));
                     v["name"] = p.name;
                     return ok(v);
                 }));
    routePattern("POST", R"(/avatars/upload/token/([^/]+))",
                 forPlayer(Named::PathToken, [this](P p, R r) { return avatarUpload(p, r); }));
    // The name change takes the demo's names only; any other gets 404, and the game keeps the old name.
    std::string names;
    // Joins the names into one regex alternation, so names A and B give (A|B). They go in
    // unescaped, so a character with a meaning in a regex would act as one. The list is read once,
    // when the routes are installed.
    for (const std::string& name : demoNames()) names += (names.empty() ? "" : "|") + name;
    routePattern("GET", R"(/user/updateName/token/([^/]+)/name/()" + names + ")",
                 forPlayer(Named::PathToken, [](P p, R r) {
                     // Group 1 is the token, group 2 the name.
                     p.name = r.matches[2];
                     Json::Value v;
                     v["name"] = p.name;
                     return ok(v);
                 }));
    // The picture the login names, until the player uploads one, and each uploaded one from then
    // on, in a shade of its own.
    const testnet::Response noPicture = testnet::Response::text("no such picture", 404);
    // \d+ takes no underscore, so an uploaded picture's path such as /avatars/7_2.png falls to the
    // next pattern instead.
    routePattern("GET", R"(/avatars/(\d+)\.png)",
                 forPlayer(
                     Named::PathId, [](P, R) { return pngAnswer(loginPicture()); }, noPicture));
    routePattern("GET", R"(/avatars/(\d+)_(\d+)\.png)",
                 forPlayer(
                     Named::PathId,
                     [noPicture](P p, R r) {
                         const std::string& version = r.matches[2];
                         // Six digits at most keep std::stoi within an int, since it throws on a
                         // larger number. A longer version becomes 0, which the next line turns
                         // away.
                         const int n = version.size() <= 6 ? std::stoi(version) : 0;
                         if (n < 1 || n > p.avatarVersion) return noPicture;
                         return pngAnswer(uploadedPicture(n));
                     },
                     noPicture));

    // The archives are built once, here, so m_machines must be filled before the routes are
    // installed.
    for (const Machine& m : m_machines)
        m_server.serveBytes("/zip/" + m.name + ".zip", machineArchive(m.name, kZipVersion, m.files));
    m_server.serveBytes("/zip/" + std::string(kScriptMachine) + ".zip",
                        machineArchive(kScriptMachine, kZipVersion));
    // The path comes out as /lua/goldlua.zip and must stay the same as "secure_lua_code_zip" in
    // lobbyConfiguration.
    m_server.serveBytes("/lua/" + std::string(kScriptMachine) + "lua.zip",
                        scriptMachineArchive(kScriptMachine, kLuaVersion, kGoldScript));
    m_server.serveBytes("/ads/ad_coins.png", tinyPng(64, 32, 220, 180, 30));
    m_server.serveBytes("/ads/free_fyber.png", tinyPng(64, 32, 30, 120, 220));
}

// Shared by both logins, which call it with m_mutex held, as it changes m_seed and the player.
// Every call replaces the player's token, so an earlier session's token stops working.
Json::Value DemoWorld::loginAnswer(Player& player) {
    std::mt19937 random(m_seed++);
    player.token = hexToken(random);
    // The balances start the object and the other members are added to it; assigned later, they
    // would wipe out what was already set.
    Json::Value v = balances(player);
    v["playerId"] = Json::Int64(std::stoll(player.id));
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
    // Set explicitly so that the answer carries an empty list rather than no member at all.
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
    // The signed text starts with a comma and keeps this order of fields, as in
    // ",uid=ab,appVer=622,device=x". Another order gives another signature.
    if (!signatureOk(r.formValue("key"), ",uid=" + uid + ",appVer=" + r.formValue("appVer") +
                                             ",device=" + r.formValue("device"))) {
        return badSignature();
    }
    if (uid.empty()) return error("no device id");
    // Held to the end, so that two logins from one device at once can't both find no player and
    // create two.
    std::lock_guard<std::mutex> lock(m_mutex);
    // The player id sent comes first, then the player last seen on this device, and only then a
    // new one.
    Player* player = playerById(r.formValue("playerId"));
    if (!player) {
        auto known = m_guests.find(uid);
        player = known != m_guests.end() ? playerById(known->second) : nullptr;
    }
    if (!player) player = &newPlayer(uid);
    // Ties the device to the player just found. If the id sent named another player than before,
    // later logins from this device without an id reach that one.
    m_guests[uid] = player->id;
    return ok(loginAnswer(*player));
}

testnet::Response DemoWorld::facebookLogin(const testnet::Request& r) {
    const std::string at = r.queryValue("at");
    // An access token the demo calls refused, to reach the login scene's retry.
    if (at.empty() || at == "refused") return error("facebook refused the token", 190);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto known = m_facebook.find(at);
    Player* player = known != m_facebook.end() ? playerById(known->second) : nullptr;
    if (!player) {
        player = &newPlayer(r.queryValue("uid"));
        // Named only on creation, so a name changed later outlasts the next login.
        player->name = "Facebook " + player->id;
    }
    m_facebook[at] = player->id;
    return ok(loginAnswer(*player));
}

// The store's purchase verification: a receipt the sandbox store signed with this run's key is
// credited once; a receipt seen before, signed otherwise or of an unknown product is refused.
testnet::Response DemoWorld::verifyPurchase(const testnet::Request& r) {
    const std::string data = r.queryValue("data");
    const std::string signature = r.queryValue("signature");
    // The signature covers the exact text of `data`, so it is compared before any parsing. Without
    // a sandbox key every receipt is refused.
    if (m_sandboxKey.empty() || signature.empty() || hmacBase64(m_sandboxKey, data) != signature)
        return error("the receipt is not the sandbox store's");
    Json::Value receipt;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream in(data);
    // isObject has to come before the member lookups, because jsoncpp's operator[] by name fails
    // on an array or a plain value. A missing member reads as null and so is no string.
    if (!Json::parseFromStream(reader, in, &receipt, &errors) || !receipt.isObject() ||
        !receipt["orderId"].isString() || !receipt["productId"].isString())
        return error("the receipt is not readable");
    const std::string order = receipt["orderId"].asString();
    const std::string productId = receipt["productId"].asString();
    const Product* product = nullptr;
    for (const Product& p : kProducts)
        if (productId == p.id) product = &p;
    if (!product) return error("no such product");
    return withPlayer(
        Named::QueryId, r,
        [this, &order, &productId, product](Player& p, const testnet::Request&) {
            // insert reports false for an order already in the set, so a repeated receipt stops
            // before the balances change. The order is recorded only here, after the product
            // check, so a receipt refused earlier doesn't use it up.
            if (!m_orders.insert(order).second) return error("the receipt was credited before");
            p.credits += product->coins;
            p.gems += product->gems;
            Json::Value v;
            v["newCredits"] = Json::Int64(p.credits);
            v["newGems"] = Json::Int64(p.gems);
            v["newTickets"] = Json::Int64(p.tickets);
            v["sku"] = productId;
            return ok(v);
        },
        unknownPlayer(Named::QueryId));
}

testnet::Response DemoWorld::lobbyConfiguration() {
    const std::int64_t t = now();
    Json::Value v;
    v["server_time"] = Json::Int64(t);
    // The window is set around the time of each request, so the happy offers are open in every
    // answer.
    v["happy_begin_time"] = Json::Int64(t - 600);
    v["happy_end_time"] = Json::Int64(t + 3000);
    v["support_notification"] = true;
    v["is_pay_user"] = false;
    v["show_free"] = true;
    v["update_rate_version"] = 622;
    // Sends the bonus apart from the coins and gems, while kProducts holds the sums. The id given
    // is the part after the common prefix.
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
    // All entries share the one time `t`, so the tournaments are reckoned from the same moment as
    // "server_time".
    for (const Machine& m : m_machines) games.append(lobbyEntry(m, t));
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
    // Marks the entry whose code comes as a script; it alone carries "lua_version" and the address
    // of the code archive.
    lua["is_lua"] = true;
    lua["secure_lua_code_zip"] = m_base + "/lua/" + std::string(kScriptMachine) + "lua.zip";
    lua["secure_zip_url"] = m_base + "/zip/" + std::string(kScriptMachine) + ".zip";
    lua["secure_url"] = m_base + "/games/" + std::string(kScriptMachine);
    games.append(lua);
    return ok(v);
}

// The parameter `now` hides the method of that name, so the entry uses the caller's time and not a
// fresh reading.
Json::Value DemoWorld::lobbyEntry(const Machine& m, std::int64_t now) const {
    Json::Value g;
    g["id"] = m.id;
    g["name"] = m.name;
    g["display_name"] = m.displayName;
    g["level_restriction"] = m.lobby.level;
    g["player_owned"] = 0;
    g["tour"] = m.lobby.tournament ? 1 : 0;
    g["satellite"] = 0;
    g["is_new"] = m.lobby.isNew;
    g["is_feature"] = m.lobby.featured;
    g["is_high_roller"] = m.lobby.highRoller;
    g["zip_version"] = kZipVersion;
    g["available_version"] = 600;
    g["maintenance"] = false;
    g["icon_name"] = m.name;
    g["is_lua"] = false;
    g["secure_zip_url"] = m_base + "/zip/" + m.name + ".zip";
    g["secure_url"] = m_base + "/games/" + m.name;
    // Grows with the machine's id: id 5 shows 1,050,000,000. The LL constants keep the product in
    // 64 bits.
    g["jackpot"] = Json::Int64(1000000000LL + 10000000LL * m.id);
    if (m.lobby.champion) g["champion"] = pastChampion(m);
    if (m.lobby.tournament) g["tournament"] = tournament(now);
    return g;
}

// A new picture for the player: the upload must carry the player's own file part; the answer names a
// new address, served from then on as a small picture in a shade of its own (installLobbyRoutes).
testnet::Response DemoWorld::avatarUpload(Player& p, const testnet::Request& r) {
    const testnet::UploadedFile* picture = nullptr;
    for (const testnet::UploadedFile& f : r.files) {
        // The file part must carry the player's id in its name, such as file_7 for player 7; if
        // several do, the last is taken.
        if (f.name == "file_" + p.id) picture = &f;
    }
    if (!picture || picture->content.empty()) return error("no picture in the upload");
    // Raised only once a picture is accepted. The avatar route answers for versions 1 up to this
    // number, so older addresses keep working. The uploaded bytes aren't kept: the route draws its
    // picture from the number alone.
    ++p.avatarVersion;
    const std::string path = "/avatars/" + p.id + "_" + std::to_string(p.avatarVersion) + ".png";
    Json::Value v;
    v["avatar"] = m_base + path;
    return ok(v);
}

}  // namespace demo
