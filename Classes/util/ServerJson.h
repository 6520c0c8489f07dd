#pragma once
// The one way server answers are parsed and read. jsoncpp throws on wrong types and on deep nesting;
// nothing here lets an exception out, and every read answers a default when the value is missing or of
// another type.
#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>

class ServerJson {
public:
    // Deeper answers are refused rather than parsed.
    static constexpr unsigned kMaxDepth = 1000;

    // Parses the whole text into `out`. False (and `out` null) for anything that is not exactly one
    // JSON value: empty text, syntax errors, trailing garbage, nesting deeper than kMaxDepth, and
    // numbers outside RFC 8259's grammar ("-", "01", "+1", "1.", "-e") that jsoncpp would read as
    // some value. Comments are allowed and kept. `error`, when given, receives the parser's message.
    static bool parse(const std::string& text, Json::Value& out, std::string* error = nullptr);
    static bool parse(const char* begin, const char* end, Json::Value& out, std::string* error = nullptr);

    // The member `key` of `object`, or a null value when `object` is not an object or lacks it.
    static const Json::Value& member(const Json::Value& object, const char* key);
    // The element `index` of `array`, or a null value when `array` is not an array or is too short.
    static const Json::Value& element(const Json::Value& array, Json::ArrayIndex index);
    // Number of elements of an array, 0 for anything else.
    static Json::ArrayIndex size(const Json::Value& array);

    // Typed reads of a member; the default when it is missing or does not fit the type.
    static int getInt(const Json::Value& object, const char* key, int fallback = 0);
    static std::int64_t getInt64(const Json::Value& object, const char* key, std::int64_t fallback = 0);
    static double getDouble(const Json::Value& object, const char* key, double fallback = 0);
    static bool getBool(const Json::Value& object, const char* key, bool fallback = false);
    static std::string getString(const Json::Value& object, const char* key,
                                 const std::string& fallback = std::string());

    // A balance (coins, gems, tickets) the member carries: a whole number that fits 64 bits, else
    // nothing, and the balance it would have replaced is kept. A text ("40"), a list, an object, a
    // boolean, a fraction or a number past 64 bits is no balance; when the member is there but is not
    // one, a line naming `key` is logged. Every decoder reads balances through this one rule.
    static std::optional<std::int64_t> balance(const Json::Value& object, const char* key);

    // The same reads of a value itself.
    static int asInt(const Json::Value& value, int fallback = 0);
    static std::int64_t asInt64(const Json::Value& value, std::int64_t fallback = 0);
    static double asDouble(const Json::Value& value, double fallback = 0);
    static bool asBool(const Json::Value& value, bool fallback = false);
    static std::string asString(const Json::Value& value, const std::string& fallback = std::string());

    ServerJson() = delete;
};
