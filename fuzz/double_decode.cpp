// Any body through the double-up turn's decoder: nothing crashes, only an "ok" object is decoded, and
// the balances change only with a decoded answer that carries them as integers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "classic_slots/double_up/DoubleAPI.h"
#include "util/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    if (!ready) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->setCoin(99);
    dc->setGem(7);
    GameInfo info;
    info.gameId = 5;
    info.gameUrl = "https://machines.fuzz.test/games/egypt";
    DoubleAPI* turn = DoubleAPI::create(nullptr, info, 5, 0, false);
    if (!turn) return 0;
    turn->decodeText(body);

    Json::Value parsed;
    const bool ok = ServerJson::parse(body, parsed) && parsed.isObject() &&
                    ServerJson::getString(parsed, "status") == "ok";
    if (turn->isDecoded != ok) __builtin_trap();
    const Json::Value& result = ServerJson::member(parsed, "result");
    if (!(ok && ServerJson::member(result, "credits").isIntegral()) && dc->getCoin() != 99) __builtin_trap();
    if (!(ok && ServerJson::member(result, "gems").isIntegral()) && dc->getGem() != 7) __builtin_trap();
    // What this input made for the frame's pool goes with it, as at a frame's end.
    eng::ReleasePool::current().drain();
    return 0;
}
