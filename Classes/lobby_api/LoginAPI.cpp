/*
 * Logs the player in as a guest or through Facebook and spreads the answer over DataCenter. The
 * guest login posts form fields, while the Facebook login puts everything into the query. decode()
 * stores the account, the balances, the token and the server addresses that later requests are
 * built from, so it has to run before them. readSceneSettings() is a separate pass: it parses the
 * same body again for the scene's own settings and does not depend on decode().
 */
#include "lobby_api/LoginAPI.h"

#include "base/Log.h"
#include "lobby_api/LobbyApiUtil.h"
#include "network/LogRedaction.h"
#include "platform/PlatformAPI.h"
#include "util/BuildConstants.h"
#include "util/DataCenter.h"
#include "util/RequestSigner.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

// The source the failed-check lines name, as the server team's tools expect it.
const char* const kSource = "jni/../../Classes/lobby_api/LoginAPI";

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

// The addresses of the answer's secure and plain members.
std::string baseAddress(const Json::Value& answer, const char* secureKey, const char* plainKey,
                        const char* missing, int line) {
    return LobbyApiUtil::address(ServerJson::member(answer, secureKey), ServerJson::member(answer, plainKey),
                                 missing, kSource, line);
}

// Used for the log only; the decoded values are read from the JSON tree itself.
std::string indented(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    return Json::writeString(builder, value);
}

}  // namespace

// The device id is read once and passed on, so the signature and the "uid" field are made from the
// same value. The address stays free of fields because a POST carries them in its body.
LoginAPI* LoginAPI::createGuest(ZQHTTPRequestDelegate* delegate) {
    const std::string deviceId = PlatformAPI::getUUID();
    const std::string key = RequestSigner::sign(RequestSigner::guestLoginList(deviceId));
    const std::string address = ServerAddress::lobby("player/create").str();
    LoginAPI* request = make<LoginAPI>(delegate, address, kMethodPost, kTimeoutSeconds);
    // make() can give null, in which case the caller receives null as well and no fields are
    // added.
    if (request) request->addGuestFields(deviceId, key, address);
    return request;
}

// A GET request, so the access token and the signature are part of the address; keep that address
// out of any new log line.
LoginAPI* LoginAPI::createFacebook(ZQHTTPRequestDelegate* delegate, const std::string& accessToken) {
    const std::string key = RequestSigner::sign(RequestSigner::facebookLoginList());
    const std::string address = ServerAddress::lobby("player/login_facebook_mobile")
                                    .field("at", accessToken)
                                    .field("uid", PlatformAPI::getUUID())
                                    .field("device", std::to_string(build::kDeviceCode))
                                    .field("appVer", std::to_string(build::kAppVersion))
                                    .field("key", key)
                                    .field("playerId", dataCenter()->playerId)
                                    .field("appId", build::kAppId)
                                    .str();
    LoginAPI* request = make<LoginAPI>(delegate, address, kMethodGet, kTimeoutSeconds, "urlData -> ");
    // A new request counts as a guest login until this is set, and getType() would otherwise
    // report the wrong kind.
    if (request) request->m_type = kTypeFacebook;
    return request;
}

void LoginAPI::addGuestFields(const std::string& deviceId, const std::string& key,
                              const std::string& address) {
    m_type = kTypeGuest;
    const std::string appVer = std::to_string(build::kAppVersion);
    const std::string device = std::to_string(build::kDeviceCode);
    const std::string adid = PlatformAPI::getADID();
    const std::string playerId = dataCenter()->playerId;
    // The request layer sends the fields in name order, each value percent-encoded.
    addPOSTValue("uid", deviceId.c_str());
    addPOSTValue("appVer", appVer.c_str());
    addPOSTValue("device", device.c_str());
    addPOSTValue("key", key.c_str());
    addPOSTValue("adid", adid.c_str());
    addPOSTValue("playerId", playerId.c_str());
    addPOSTValue("appId", build::kAppId);

    // A readable copy of what is sent, without the signature.
    const std::string readable = ServerAddress(address)
                                     .field("uid", deviceId)
                                     .field("appVer", appVer)
                                     .field("device", device)
                                     .field("adid", adid)
                                     .field("playerId", playerId)
                                     .field("appId", build::kAppId)
                                     .str();
    // This copy is built separately from the POST fields: a field added above shows up in the log
    // only if it is added here too.
    eng::log("URL = %s", readable.c_str());
}

void LoginAPI::decode(std::string body) {
    // The body holds the login token, so it passes through the redaction before it is logged.
    eng::log("content -> %s", LogRedaction::json(body).c_str());
    const Json::Value* ok = okAnswer();
    if (!ok) return;
    const Json::Value& answer = *ok;
    DataCenter* dc = dataCenter();

    // An answer without an id keeps the one the player has: storing an empty id would lose the
    // guest account at the next login.
    const std::string playerId = LobbyApiUtil::readId(answer, "playerId");
    if (playerId.empty()) {
        eng::log("LoginAPI: the login answer carries no player id; the stored one is kept");
    } else {
        dc->playerId = playerId;
        dc->setGuestPlayerId(playerId);
    }

    // Balances move only when the answer carries them.
    if (const auto credits = ServerJson::balance(answer, "credits")) dc->setCoin(*credits);
    if (const auto gems = ServerJson::balance(answer, "gems")) dc->setGem(*gems);
    // Unlike the balances, these are assigned without asking whether the answer has them, so a
    // value from an earlier login does not survive a missing member.
    dc->level = ServerJson::getInt(answer, "level");
    dc->experience = ServerJson::getInt64(answer, "experience");
    dc->level_max_xp = ServerJson::getInt64(answer, "level_max_xp");
    dc->lifetime_spins = ServerJson::getInt(answer, "total_lifetime_spins");
    dc->name = ServerJson::getString(answer, "name");

    // Being a text is what decides, not being filled: an empty "secure_avatar" still wins over
    // "avatar". The plain address is put through http2https first.
    if (LobbyApiUtil::hasText(answer, "secure_avatar")) {
        dc->avatar = ServerJson::getString(answer, "secure_avatar");
    } else {
        dc->avatar = Util::http2https(ServerJson::getString(answer, "avatar"));
    }

    // LobbyApiUtil::gameAddress() and the tournament request send this token, so requests built
    // earlier do not carry it.
    dc->token = ServerJson::getString(answer, "token");
    dc->level_up = false;
    dc->avatarViewServer = ServerJson::getString(answer, "avatar_view_srv");
    dc->avatarUploadServer = ServerJson::getString(answer, "avatar_upload_srv");

    const Json::Value& app = ServerJson::member(answer, "app");
    // Without an "app" object the version numbers and the update address stay as they were. Inside
    // it the numbers are always overwritten, but the address only by a text.
    if (app.isObject()) {
        dc->available_ver = ServerJson::getInt(app, "version_available");
        eng::log("DataCenter::getInstance()->available_ver = %d", dc->available_ver);
        dc->must_last_ver = ServerJson::getInt(app, "version_must_last");
        eng::log("DataCenter::getInstance()->must_last_ver = %d", dc->must_last_ver);
        if (LobbyApiUtil::hasText(app, "update_url"))
            dc->update_url = ServerJson::getString(app, "update_url");
    }

    // A missing or non-integer value leaves the current frequency alone; readSceneSettings() may
    // set the same field from "rate_config".
    if (ServerJson::member(answer, "rate_freq").isInt())
        dc->rate_freq = ServerJson::getInt(answer, "rate_freq");

    // Each root prefers its secure member. If neither member is a text, the failed check is
    // reported and an empty root replaces the earlier one.
    dc->api_tour = baseAddress(answer, "tour_api_secure", "tour_api", "tour url missing", 135);
    dc->classic_slots_api =
        baseAddress(answer, "classic_slots_api_secure", "classic_slots_api", "url_prefix is missing", 146);

    // Cleared before reading, so products from an earlier answer do not linger even when this one
    // has no "pays".
    dc->boughtProducts.clear();
    const Json::Value& pays = ServerJson::member(answer, "pays");
    if (!pays.isNull()) {
        eng::log("pays = %s", LogRedaction::json(indented(pays)).c_str());
        for (Json::ArrayIndex i = 0; i < ServerJson::size(pays); ++i) {
            const Json::Value& pay = ServerJson::element(pays, i);
            if (!pay.isObject()) continue;
            const std::string sku = ServerJson::getString(pay, "sku");
            if (!sku.empty()) dc->boughtProducts[sku] = 1;
            // Any object in the list marks the player as paying, even one without a sku:
            // [{"sku":"a"}, {}, 5] gives one product, and the 5 is skipped.
            dc->isPayUser = true;
        }
    }
}

bool LoginAPI::readSceneSettings(const std::string& body, int* code) {
    // Set first, so a body that does not parse reports 0 and not whatever the caller's variable
    // held.
    if (code) *code = 0;
    Json::Value answer;
    if (!ServerJson::parse(body, answer) || !answer.isObject()) return false;
    if (ServerJson::getString(answer, "status") != "ok") {
        // This is how a refused Facebook token reaches the caller: a failed answer with "code" 190
        // returns false and hands out kFacebookRefusedCode.
        if (code) *code = ServerJson::getInt(answer, "code");
        return false;
    }
    DataCenter* dc = dataCenter();
    const Json::Value& rate = ServerJson::member(answer, "rate_config");
    if (rate.isObject()) {
        // The current value is passed as the default, so a member missing from "rate_config"
        // changes nothing.
        dc->rate_freq = ServerJson::getInt(rate, "rate_freq", dc->rate_freq);
        dc->rate_type = ServerJson::getInt(rate, "rate_type", dc->rate_type);
        dc->rate_limit = ServerJson::getInt(rate, "rate_limit", dc->rate_limit);
    }
    const Json::Value& config = ServerJson::member(answer, "config");
    if (config.isObject()) {
        // Here the default is a fixed 30, so a "config" without the interval resets it instead of
        // keeping the current one.
        dc->applovin_interval = ServerJson::getInt(config, "applovin_interval", 30);
        // Only the integer 1 turns the switch on; 0 or 2 turns it off, and a missing or
        // non-integer value leaves it as it is.
        if (ServerJson::member(config, "show_tapjoy").isInt()) {
            dc->show_tapjoy = ServerJson::getInt(config, "show_tapjoy") == 1;
        }
    }
    const Json::Value& frees = ServerJson::member(answer, "frees");
    // An absent or null "frees" keeps the stored rows, while an empty list clears them.
    if (!frees.isNull()) {
        std::vector<EarnFreeInfo> rows;
        for (Json::ArrayIndex i = 0; i < ServerJson::size(frees); ++i) {
            const Json::Value& entry = ServerJson::element(frees, i);
            if (!entry.isObject()) continue;
            EarnFreeInfo row;
            row.freeID = ServerJson::getString(entry, "id");
            row.rate = ServerJson::getInt(entry, "rate");
            row.click = ServerJson::getInt(entry, "click");
            row.active = ServerJson::getInt(entry, "active");
            row.needShowOfferWall = LobbyApiUtil::readFlag(entry, "show_offer_wall");
            rows.push_back(row);
        }
        dc->frees = std::move(rows);
    }
    return true;
}
