// Any body through the request base's answer check and a request class's reads of a spin-like answer:
// the class's decoding runs only for text that parses, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/BaseNetworkRequest.h"
#include "util/ServerJson.h"

namespace {

// Counts the runs of decode, so that the fuzz entry can tell whether decodeText reached it for a
// given body.
class ProbeRequest : public BaseNetworkRequest {
public:
    using BaseNetworkRequest::decode;

    static ProbeRequest* make() {
        auto* request = new ProbeRequest();
        if (!request->init(nullptr, "http://127.0.0.1:1/", kMethodGet, 10)) return nullptr;
        return request;  // kept for the whole run
    }

    void decode(std::string) override {
        ++calls;
        // No member is checked before it is read: bodies such as [] or {"result":5} parse too, so
        // these chained lookups also run on absent and wrongly typed values.
        const Json::Value& a = answer();
        const std::string status = ServerJson::getString(a, "status");
        // The flag is only cleared here, never set; a true value has to come from the base class.
        if (status != "ok") isDecoded = false;
        add(ServerJson::getInt(ServerJson::member(a, "result"), "errorCode"));
        add(ServerJson::getInt(a, "code"));
        add(static_cast<std::int64_t>(ServerJson::getString(a, "msg").size()));
        add(ServerJson::getInt64(ServerJson::member(a, "account"), "coins"));
        const Json::Value& records = ServerJson::member(a, "data");
        // The caps bound the work for one input to 64 * 16 * 16 = 16384 cells, however large its
        // arrays are.
        for (Json::ArrayIndex i = 0; i < ServerJson::size(records) && i < 64; ++i) {
            const Json::Value& record = ServerJson::element(records, i);
            add(ServerJson::getInt64(record, "win"));
            const Json::Value& matrix = ServerJson::member(record, "matrix");
            for (Json::ArrayIndex r = 0; r < ServerJson::size(matrix) && r < 16; ++r) {
                const Json::Value& reel = ServerJson::element(matrix, r);
                for (Json::ArrayIndex c = 0; c < ServerJson::size(reel) && c < 16; ++c) {
                    add(ServerJson::asInt(ServerJson::element(reel, c)));
                }
            }
        }
    }

    // Keeps the reads from being optimised away; wraps instead of overflowing.
    void add(std::int64_t value) { total += static_cast<std::uint64_t>(value); }

    long calls = 0;
    std::uint64_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One request serves every input, so calls keeps growing and is compared with its value from
    // just before the decode.
    static ProbeRequest* request = ProbeRequest::make();
    if (!request) return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    const bool parses = ServerJson::parse(body, parsed);
    const long before = request->calls;
    request->decodeText(body);
    if (request->calls != before + (parses ? 1 : 0)) __builtin_trap();
    // Because the request is reused, this also catches a true flag left over from an earlier input
    // that did parse.
    if (!parses && request->isDecoded) __builtin_trap();
    return 0;
}
