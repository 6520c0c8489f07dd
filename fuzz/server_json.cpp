// Any text through the parsing adapter, and every value it accepts read back through the typed readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/ServerJson.h"

namespace {

void walk(const Json::Value& value, unsigned depth) {
    if (depth > ServerJson::kMaxDepth + 1) __builtin_trap();  // the adapter let a deeper value through
    (void)ServerJson::asInt(value);
    (void)ServerJson::asInt64(value);
    (void)ServerJson::asDouble(value);
    (void)ServerJson::asBool(value);
    (void)ServerJson::asString(value);
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            const char* key = name.c_str();
            (void)ServerJson::getInt(value, key);
            (void)ServerJson::getInt64(value, key);
            (void)ServerJson::getDouble(value, key);
            (void)ServerJson::getBool(value, key);
            (void)ServerJson::getString(value, key);
            walk(ServerJson::member(value, key), depth + 1);
        }
        (void)ServerJson::element(value, 0);
    } else if (value.isArray()) {
        const Json::ArrayIndex n = ServerJson::size(value);
        for (Json::ArrayIndex i = 0; i < n; ++i) walk(ServerJson::element(value, i), depth + 1);
        if (!ServerJson::element(value, n).isNull()) __builtin_trap();
        (void)ServerJson::getInt(value, "status");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value value;
    std::string error;
    if (ServerJson::parse(text, value, &error)) {
        walk(value, 0);
    } else if (!value.isNull()) {
        __builtin_trap();  // a refused text must leave nothing behind
    }
    return 0;
}
