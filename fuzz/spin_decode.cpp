// Any body through the machine servers' decoders (spin and history, buy time) and the scripts' spin
// list reader: nothing crashes, the shared bet index stays inside the bet list (0 when it is empty),
// and an answer that is not a JSON object is never decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LobbyFuzzSupport.h"
#include "base/ReleasePool.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "classic_slots/records/CollectionBuyTimeAPI.h"
#include "scripting/createCTypeForLua.h"
#include "util/ServerJson.h"

namespace {

class FuzzSlotsAPI final : public ClassicSlotsBasicAPI {
public:
    static FuzzSlotsAPI* create() {
        auto* request = new FuzzSlotsAPI();
        GameInfo info;
        info.gameId = 7;
        info.gameUrl = "https://machines.fuzz.test/games/africa";
        if (!request->init(nullptr, createSpinUrl(info, "africa", 25).c_str(), info, kMethodGet, 20)) {
            request->release();
            return nullptr;
        }
        return request;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    if (!ready) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    DataCenter* dc = lobbyfuzz::freshDataCenter();
    dc->denominations = {100, 500, 1000};
    dc->defaultBetIndex = 1;

    Json::Value parsed;
    const bool object = ServerJson::parse(body, parsed) && parsed.isObject();

    FuzzSlotsAPI* spin = FuzzSlotsAPI::create();
    if (!spin) return 0;
    spin->decodeText(body);
    if (spin->isDecoded && !object) __builtin_trap();
    const int index = dc->defaultBetIndex;
    if (dc->denominations.empty() ? index != 0
                                  : (index < 0 || static_cast<size_t>(index) >= dc->denominations.size())) {
        __builtin_trap();
    }
    spin->release();

    GameInfo info;
    info.gameId = 7;
    CollectionBuyTimeAPI* buy = CollectionBuyTimeAPI::create(nullptr, info);
    if (buy) {
        buy->retain();
        buy->decodeText(body);
        if (buy->isDecoded && !object) __builtin_trap();
        buy->release();
    }

    // The scripts' reader takes the same records under "root".
    createCTypeForLua::makeVector2(body);
    // What this input made for the frame's pool goes with it, as at a frame's end.
    eng::ReleasePool::current().drain();
    return 0;
}
