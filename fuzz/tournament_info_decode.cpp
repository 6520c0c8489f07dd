// Any body through the tournament-info and user-info decoders: nothing crashes, only an "ok" object
// is decoded, and an undecoded answer changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "lobby_api/GetTournamentInfoAPI.h"
#include "lobby_api/GetUserInfoAPI.h"
#include "util/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    if (!ready) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    ServerJson::parse(body, parsed);
    const bool ok = parsed.isObject() && ServerJson::getString(parsed, "status") == "ok";

    // A new request per input: the records of an earlier answer must not leak into this one.
    GetTournamentInfoAPI* tournament = GetTournamentInfoAPI::create(nullptr);
    if (tournament) {
        tournament->decodeText(body);
        if (tournament->isDecoded != ok) __builtin_trap();
        if (!ok && (tournament->getCode() != 0 || tournament->getTournamentInfo().tournamentId != 0))
            __builtin_trap();
    }
    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->playerId = "42";
    dc->name = "before";
    GetUserInfoAPI* user = GetUserInfoAPI::create(nullptr);
    if (user) {
        user->decodeText(body);
        if (user->isDecoded != ok) __builtin_trap();
        if (!ok && (dc->playerId != "42" || dc->name != "before")) __builtin_trap();
        if (dc->playerId.empty()) __builtin_trap();
    }
    eng::ReleasePool::current().drain();
    return 0;
}
