#include "util/ServerJson.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "base/Log.h"

namespace {

std::unique_ptr<Json::CharReader> makeReader() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["allowComments"] = true;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = false;
    builder["allowSpecialFloats"] = false;
    builder["stackLimit"] = ServerJson::kMaxDepth;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// RFC 8259's number: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool isJsonNumber(const char* p, const char* end) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (p < end && *p == '-') ++p;
    if (p == end) return false;
    if (*p == '0') {
        ++p;
    } else if (digit(*p)) {
        while (p < end && digit(*p)) ++p;
    } else {
        return false;
    }
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !digit(*p)) return false;
        while (p < end && digit(*p)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !digit(*p)) return false;
        while (p < end && digit(*p)) ++p;
    }
    return p == end;
}

enum ByteKind : unsigned char { kOther, kQuote, kSlash, kNumberStart, kNumberPart };

// What each byte means to the scan below; a table keeps the walk over the bulk of a text (names,
// spaces, punctuation) to one look-up per byte.
struct ByteKinds {
    unsigned char kind[256] = {};
    constexpr ByteKinds() {
        kind[static_cast<unsigned char>('"')] = kQuote;
        kind[static_cast<unsigned char>('/')] = kSlash;
        for (char c = '0'; c <= '9'; ++c) kind[static_cast<unsigned char>(c)] = kNumberStart;
        // Where the reader starts a number (letters of true/false/null never do)...
        kind[static_cast<unsigned char>('-')] = kNumberStart;
        kind[static_cast<unsigned char>('+')] = kNumberStart;
        kind[static_cast<unsigned char>('.')] = kNumberStart;
        // ...and what it takes into one.
        kind[static_cast<unsigned char>('e')] = kNumberPart;
        kind[static_cast<unsigned char>('E')] = kNumberPart;
    }
};
constexpr ByteKinds kByteKinds;

inline unsigned char kindOf(char c) {
    return kByteKinds.kind[static_cast<unsigned char>(c)];
}

// jsoncpp reads any run of digits, signs, dots and exponents as a number and makes something of it:
// "-" alone is 0, "01" is 1, "+1" and "1." are numbers. A server answer with such a token is
// malformed and must not be decoded, so every number token outside strings and comments is checked
// against the grammar before the reader sees the text. On a refusal `message` names the token.
bool numbersAreWellFormed(const char* begin, const char* end, std::string& message) {
    const char* p = begin;
    while (p < end) {
        while (p < end && kindOf(*p) == kOther) ++p;
        if (p == end) break;
        const unsigned char kind = kindOf(*p);
        if (kind == kQuote) {
            // Skip the string: its closing quote is the first one not escaped by an odd run of
            // backslashes. An unterminated string is the reader's to refuse.
            ++p;
            while (true) {
                const char* quote =
                    static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                if (!quote) return true;
                const char* run = quote;
                while (run > p && run[-1] == '\\') --run;
                p = quote + 1;
                if ((quote - run) % 2 == 0) break;
            }
        } else if (kind == kSlash) {
            if (end - p >= 2 && p[1] == '/') {
                // The reader ends a line comment at either line break.
                p += 2;
                while (p < end && *p != '\n' && *p != '\r') ++p;
            } else if (end - p >= 2 && p[1] == '*') {
                const char* close = p + 2;
                while (close + 1 < end && !(close[0] == '*' && close[1] == '/')) ++close;
                p = close + 1 < end ? close + 2 : end;
            } else {
                ++p;
            }
        } else if (kind == kNumberStart) {
            const char* start = p;
            while (p < end && (kindOf(*p) == kNumberStart || kindOf(*p) == kNumberPart)) ++p;
            if (!isJsonNumber(start, p)) {
                const size_t shown = std::min<size_t>(static_cast<size_t>(p - start), 32);
                message = "'" + std::string(start, shown) +
                          (shown < static_cast<size_t>(p - start) ? "..." : "") + "' at offset " +
                          std::to_string(start - begin) + " is not a JSON number";
                return false;
            }
        } else {
            ++p;  // an 'e' outside a number: part of a keyword
        }
    }
    return true;
}

const Json::Value& nullValue() {
    static const Json::Value* null = new Json::Value();
    return *null;
}

}  // namespace

bool ServerJson::parse(const std::string& text, Json::Value& out, std::string* error) {
    return parse(text.data(), text.data() + text.size(), out, error);
}

bool ServerJson::parse(const char* begin, const char* end, Json::Value& out, std::string* error) {
    out = Json::Value();
    std::string message;
    bool ok = false;
    try {
        if (!begin || !end || begin >= end) {
            message = "empty text";
        } else if (std::memchr(begin, '\0', static_cast<size_t>(end - begin))) {
            // The reader takes a NUL for the end of the text and would ignore what follows it.
            message = "NUL byte in the text";
        } else if (numbersAreWellFormed(begin, end, message)) {
            std::unique_ptr<Json::CharReader> reader = makeReader();
            ok = reader->parse(begin, end, &out, &message);
        }
    } catch (const std::exception& e) {
        // Deep nesting throws from inside the reader.
        message = e.what();
        ok = false;
    } catch (...) {
        message = "unknown parser failure";
        ok = false;
    }
    if (!ok) {
        try {
            out = Json::Value();
        } catch (...) {
        }
    }
    if (error) *error = message;
    return ok;
}

const Json::Value& ServerJson::member(const Json::Value& object, const char* key) {
    if (!key || !object.isObject()) return nullValue();
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

const Json::Value& ServerJson::element(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) return nullValue();
    return array[index];
}

Json::ArrayIndex ServerJson::size(const Json::Value& array) {
    return array.isArray() ? array.size() : 0;
}

int ServerJson::asInt(const Json::Value& value, int fallback) {
    return value.isInt() ? value.asInt() : fallback;
}

std::int64_t ServerJson::asInt64(const Json::Value& value, std::int64_t fallback) {
    return value.isInt64() ? static_cast<std::int64_t>(value.asInt64()) : fallback;
}

double ServerJson::asDouble(const Json::Value& value, double fallback) {
    return value.isNumeric() ? value.asDouble() : fallback;
}

bool ServerJson::asBool(const Json::Value& value, bool fallback) {
    return value.isBool() ? value.asBool() : fallback;
}

std::string ServerJson::asString(const Json::Value& value, const std::string& fallback) {
    return value.isString() ? value.asString() : fallback;
}

int ServerJson::getInt(const Json::Value& object, const char* key, int fallback) {
    return asInt(member(object, key), fallback);
}

std::int64_t ServerJson::getInt64(const Json::Value& object, const char* key, std::int64_t fallback) {
    return asInt64(member(object, key), fallback);
}

double ServerJson::getDouble(const Json::Value& object, const char* key, double fallback) {
    return asDouble(member(object, key), fallback);
}

bool ServerJson::getBool(const Json::Value& object, const char* key, bool fallback) {
    return asBool(member(object, key), fallback);
}

std::string ServerJson::getString(const Json::Value& object, const char* key, const std::string& fallback) {
    return asString(member(object, key), fallback);
}

std::optional<std::int64_t> ServerJson::balance(const Json::Value& object, const char* key) {
    const Json::Value& value = member(object, key);
    // isInt64 also takes a real with no fraction inside the range (4e1), which is a whole number.
    if (value.isInt64()) return static_cast<std::int64_t>(value.asInt64());
    if (!value.isNull())
        eng::log("answer: \"%s\" is not a whole number of 64 bits; the balance is kept", key);
    return std::nullopt;
}
