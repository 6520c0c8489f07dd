// Any text through the parsing adapter, and every value it accepts read back through the typed readers.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "network/ServerJson.h"

namespace {

// Every number the adapter accepted came from a token of the JSON grammar; the reader records where
// each value's token lies in the text.
void checkNumberToken(const Json::Value& value, const std::string& text) {
    static const std::regex grammar("-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?");
    const std::ptrdiff_t start = value.getOffsetStart();
    const std::ptrdiff_t limit = value.getOffsetLimit();
    if (start < 0 || limit < start || static_cast<std::size_t>(limit) > text.size()) __builtin_trap();
    if (!std::regex_match(text.begin() + start, text.begin() + limit, grammar)) __builtin_trap();
}

void walk(const Json::Value& value, const std::string& text, unsigned depth) {
    if (depth > ServerJson::kMaxDepth + 1) __builtin_trap();  // the adapter let a deeper value through
    if (value.isNumeric() && !value.isBool()) checkNumberToken(value, text);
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
            walk(ServerJson::member(value, key), text, depth + 1);
        }
        (void)ServerJson::element(value, 0);
    } else if (value.isArray()) {
        const Json::ArrayIndex n = ServerJson::size(value);
        for (Json::ArrayIndex i = 0; i < n; ++i) walk(ServerJson::element(value, i), text, depth + 1);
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
        walk(value, text, 0);
    } else if (!value.isNull()) {
        __builtin_trap();  // a refused text must leave nothing behind
    }
    return 0;
}
