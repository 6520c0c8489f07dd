/*
 * Builds the addresses that the lobby requests use and reads loosely typed members of their
 * answers. The two address helpers take the player id, the token and the game server's root from
 * DataCenter at the time of the call, so a later change there does not reach an address already
 * built.
 */
#include "lobby_api/LobbyApiUtil.h"

#include "base/Assert.h"
#include "util/AppConfig.h"
#include "util/DataCenter.h"
#include "util/RequestSigner.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"

std::string LobbyApiUtil::signedPlayerAddress(const char* path) {
    // One copy serves both fields, so the id that is signed is the id that is sent.
    const std::string playerId = Singleton<DataCenter>::getInstance()->playerId;
    return ServerAddress::lobby(path)
        .field("playerId", playerId)
        .field("key", RequestSigner::sign(RequestSigner::playerList(playerId)))
        .str();
}

ServerAddress LobbyApiUtil::gameAddress(const char* path) {
    const DataCenter* dc = Singleton<DataCenter>::getInstance();
    return ServerAddress(dc->classic_slots_api + path).field("token", dc->token);
}

std::string LobbyApiUtil::idValue(const Json::Value& v, const std::string& fallback) {
    if (v.isString()) return v.asString();
    if (v.isInt64()) return std::to_string(static_cast<long long>(v.asInt64()));
    // Reached by integers too large for a signed 64-bit value, such as 9223372036854775808.
    if (v.isUInt64()) return std::to_string(static_cast<unsigned long long>(v.asUInt64()));
    return fallback;
}

bool LobbyApiUtil::flagValue(const Json::Value& v, bool fallback) {
    if (v.isBool()) return v.asBool();
    if (v.isInt64()) return v.asInt64() != 0;
    if (v.isUInt64()) return v.asUInt64() != 0;
    // Texts end up here too: "1" or "true" yields the fallback, not true.
    return fallback;
}

std::string LobbyApiUtil::readId(const Json::Value& object, const char* key, const std::string& fallback) {
    return idValue(ServerJson::member(object, key), fallback);
}

bool LobbyApiUtil::readFlag(const Json::Value& object, const char* key, bool fallback) {
    return flagValue(ServerJson::member(object, key), fallback);
}

bool LobbyApiUtil::hasText(const Json::Value& object, const char* key) {
    return ServerJson::member(object, key).isString();
}

std::string LobbyApiUtil::address(const Json::Value& secure, const Json::Value& plain, const char* missing,
                                  const char* source, int line) {
    // The secure address wins whenever it is a text, even an empty one, and skips the rewrite.
    if (secure.isString()) return secure.asString();
    if (!plain.isString()) {
        failedCheck(missing, source, "decode", line);
        return std::string();
    }
    return Util::transformIpv4toIpv6(plain.asString());
}

void LobbyApiUtil::failedCheck(const char* message, const char* source, const char* function, int line) {
    eng::assertFailed(message, source, function, line);
}
