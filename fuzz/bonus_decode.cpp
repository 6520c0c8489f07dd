// Any body through the bonus, prize-wheel and mystery-gift decoders: nothing crashes, a body that is
// not a JSON object is not decoded, and an answer whose status is not "ok" changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LobbyFuzzSupport.h"
#include "lobby_api/CollectBonusAPI.h"
#include "lobby_api/CollectMysteryGiftAPI.h"
#include "lobby_api/DailyRouletteAPI.h"
#include "lobby_api/GetMysteryGiftAPI.h"
#include "lobby_api/GetNextBonusTimeAPI.h"
#include "lobby_api/GetRouletteAPI.h"
#include "util/ServerJson.h"

namespace {

template <class T>
T* kept(T* request) {
    if (request) request->retain();
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = lobbyfuzz::setUp();
    // Kept for the whole run (never destroyed, so the leak check sees them held).
    static const std::vector<BaseNetworkRequest*>* requests = new std::vector<BaseNetworkRequest*>{
        kept(RLM_API::CollectBonusAPI::create(nullptr)), kept(RLM_API::GetNextBonusTimeAPI::create(nullptr)),
        kept(GetRouletteAPI::create(nullptr)),           kept(DailyRouletteAPI::create(nullptr)),
        kept(GetMysteryGiftAPI::create(nullptr)),        kept(CollectMysteryGiftAPI::create(nullptr)),
    };
    if (!ready) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    ServerJson::parse(body, parsed);
    const bool ok = parsed.isObject() && ServerJson::getString(parsed, "status") == "ok";
    for (BaseNetworkRequest* request : *requests) {
        if (!request) continue;
        DataCenter* dc = lobbyfuzz::freshDataCenter();
        dc->setCoin(99);
        dc->mysteryGifts.resize(2);
        dc->rouletteValues = {1};
        request->decodeText(body);
        if (request->isDecoded != parsed.isObject()) __builtin_trap();
        if (!ok && (dc->getCoin() != 99 || dc->mysteryGifts.size() != 2 || dc->rouletteValues.size() != 1)) {
            __builtin_trap();
        }
    }
    return 0;
}
