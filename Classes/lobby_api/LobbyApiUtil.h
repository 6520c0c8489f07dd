#pragma once
// What the lobby-server request classes share: the lobby root, query values, and the typed reads of
// answers that the records need beyond ServerJson's (ids that come as numbers or texts, flags that
// come as booleans or numbers). Main thread only.
#include <json/json.h>

#include <cstdint>
#include <string>

#include "util/ServerAddress.h"

class LobbyApiUtil {
public:
    // The lobby server's address of `path` for the player, signed: "?playerId=...&key=...".
    static std::string signedPlayerAddress(const char* path);
    // The game server's address of `path` (from "/") with the login token: "?token=..."; more fields
    // may follow.
    static ServerAddress gameAddress(const char* path);

    // An id the server sends as a number or as a text: the decimal text of an integer, the text as
    // it is, otherwise `fallback`.
    static std::string readId(const Json::Value& object, const char* key,
                              const std::string& fallback = std::string());
    // A flag sent as true/false or as a number (non-zero is true); `fallback` for anything else.
    static bool readFlag(const Json::Value& object, const char* key, bool fallback = false);
    // The same reads of a value itself.
    static std::string idValue(const Json::Value& value, const std::string& fallback = std::string());
    static bool flagValue(const Json::Value& value, bool fallback = false);
    // The member is there and is a text.
    static bool hasText(const Json::Value& object, const char* key);

    // The secure address as it is, else the plain one through the address rewrite; "" and the failed
    // check (`missing`, named by `source` and `line`) when neither is a text.
    static std::string address(const Json::Value& secure, const Json::Value& plain, const char* missing,
                               const char* source, int line);

    // The failed-check lines of the decoders, with the source names the server team knows them by.
    static void failedCheck(const char* message, const char* source, const char* function, int line);

    LobbyApiUtil() = delete;
};
